/*
 * Supplies the Java starting texts as lists of lines without line breaks, the form that
 * Snippets::textOfLines turns into bytes. Each public function builds its list in a local static
 * on the first call and returns a reference to that same list from then on, valid until the
 * program exits; C++ runs that first build once even when several threads arrive together. Spacing
 * is part of the texts, so tidying the literals changes what the pupil gets.
 */
#include "templates/Skeletons.h"

#include <initializer_list>

namespace Skeletons {

namespace {
// One array element gives one line. The compiler joins neighbouring literals that have no comma
// between them, so a dropped comma silently merges two lines of Java.
QStringList fromUtf8(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list;
}
} // namespace

// The last entry is empty, so the text ends with an empty line after the closing brace. The Java
// program finishes by waiting for input, which keeps its console window open; Scanner.next skips
// blanks and line ends, so Enter alone does not end the wait and some other character has to be
// typed first.
const QStringList& ConsoleSkeleton() {
    static const QStringList lines = fromUtf8({
        "//Шаблон ",
        "import java.util.Scanner; ",
        "public class Shablon{",
        "   public static void main(String[] args){",
        "      System.out.println(\"_________________________________\\n\");",
        "      //Ваш код ",
        "      System.out.println(\"Шаблон программы!\");",
        "      //Остановка закрытия окна ",
        "      Scanner sc_stop = new Scanner(System.in);",
        "      System.out.println(\"_________________________________\\n\");",
        "      char cr = sc_stop.next().charAt(0);",
        "   } ",
        "}",
        "",
    });
    return lines;
}

// HelloWorldGUI is not public, so the Java compiler accepts it in a file of any name; it is the
// run actions that need the file named after it. The window is built through invokeLater because
// Swing components belong to the event dispatch thread, and EXIT_ON_CLOSE ends the Java process
// together with the window.
const QStringList& SwingSkeleton() {
    // Lines 7 and 8 are indented with two tabs, as the course material has always shown them.
    static const QStringList lines = fromUtf8({
        "//Шаблон ",
        "  import javax.swing.*;",
        "import java.awt.*;",
        "class HelloWorldGUI { ",
        "  private static void createAndShowGUI() {",
        "      JFrame frame = new JFrame(\"HelloWorldGUI\");",
        "\t\tframe.setSize(150,200); ",
        "\t\tframe.setLocation(150,150); ",
        "        frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE); ",
        "       frame.setLayout (new FlowLayout(FlowLayout.CENTER)); ",
        "        JLabel label0 = new JLabel(\"Привет народ!!!\");",
        "        JLabel label = new JLabel(\"HelloWorldGUI\"); ",
        "       frame.add(label0);",
        "        frame.add(label); ",
        "                   ",
        "                   ",
        "        frame.setVisible(true); ",
        "    }              ",
        "                   ",
        "   public static void main(String[] args) { ",
        "                       ",
        "       javax.swing.SwingUtilities.invokeLater(new Runnable() { ",
        "           public void run() {     ",
        "                createAndShowGUI();  ",
        "            }   ",
        "        });     ",
        "    }           ",
        "}                ",
        "",
    });
    return lines;
}

// launch creates the application object and calls init, then start, and stop after the last window
// has closed, so the two messages appear in that order. init does not run on the JavaFX
// application thread, which is why the scene is made in start. Each long println is split over two
// literals without a comma and remains one line of Java.
const QStringList& FxSkeleton() {
    static const QStringList lines = fromUtf8({
        "//Шаблон ",
        "import javafx.application.Application; ",
        "import javafx.geometry.Pos; ",
        "import javafx.scene.Scene;  ",
        "import javafx.scene.control.Label; ",
        "import javafx.stage.Stage;",
        " ",
        "public class HelloWorldApplicationFX extends Application { ",
        " ",
        "    @Override ",
        "    public void init() throws Exception {",
        "        super.init();",
        "        System.out.println(\"Inside init() method! Perform necessary initializations "
        "here.\");",
        "    }  ",
        "      ",
        "    @Override",
        "    public void start(Stage primaryStage) throws Exception { ",
        "        Label label = new Label(\"Hello World\");",
        "        label.setAlignment(Pos.CENTER); ",
        "        Scene scene = new Scene(label, 500, 350);",
        "",
        "        primaryStage.setTitle(\"Hello World Application\");",
        "        primaryStage.setScene(scene);",
        "        primaryStage.show();",
        "    }",
        "",
        "    @Override",
        "    public void stop() throws Exception {",
        "        super.stop();",
        "        System.out.println(\"Inside stop() method! Destroy resources. Perform "
        "Cleanup.\");",
        "    }",
        "",
        "    public static void main(String[] args) {",
        "        launch(args);",
        "    }",
        "}",
    });
    return lines;
}

// The input is opened before the output is created, so without input.txt the Java program ends
// with FileNotFoundException and leaves any output.txt as it was. The close call is needed because
// PrintWriter may hold the text in a buffer until then. With "2 3" in input.txt, output.txt gets
// "5".
const QStringList& InputOutputSkeleton() {
    static const QStringList lines = fromUtf8({
        "//Требуется сложить два целых числа А и В. ",
        "",
        "import java.util.*;",
        "import java.io.*;",
        "",
        "public class Main  {",
        "    PrintWriter pw;",
        "    Scanner sc;",
        "    public static void main(String[] args) throws FileNotFoundException { ",
        "        new Main().run();",
        "    }",
        "    public  void run() throws FileNotFoundException {",
        "        sc = new Scanner( new File(\"input.txt\"));",
        " ",
        "        int a = sc.nextInt();",
        "        int b = sc.nextInt(); ",
        "        int c = a + b;",
        "        String sss = \"\" + c;",
        " ",
        "        pw = new PrintWriter(new File(\"output.txt\"));",
        "        pw.println(sss); ",
        "        pw.close();",
        "    } ",
        "} ",
    });
    return lines;
}

// There is no main: the viewer creates the class and calls paint, so this program cannot be
// started like the others. The tag repeats the class name, so a rename has to change both, and the
// file name with them.
const QStringList& AppletSkeleton() {
    // The applet tag inside the comment is what the applet viewer reads: class and size.
    static const QStringList lines = fromUtf8({
        "//Шаблон ",
        "/*",
        " Пример Базового Java-Апплета",
        "*/",
        " ",
        "import java.applet.Applet;",
        "import java.awt.Graphics;",
        "",
        "/*",
        " <applet code = \"BasicAppletExample\" width = 400 height = 200>",
        " </applet>",
        "*/",
        "",
        "public class BasicAppletExample extends Applet{",
        " public void paint(Graphics g){",
        "  g.drawString(\"This is my First Applet\",20,100);",
        " }",
        "}",
    });
    return lines;
}

} // namespace Skeletons
