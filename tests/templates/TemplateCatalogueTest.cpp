/*
 * Checks the catalogue of sample programs: its titles and sizes, the texts themselves, lookup by
 * title and the title filter. The tests refer to entries by position, so kTitles, the expected
 * tables and the catalogue must keep the same order. One sample is compared byte for byte with a
 * fixture; the others are searched for the fragments that must be in them.
 */
#include "templates/TemplateCatalogue.h"
#include "FixtureFiles.h"
#include "templates/Snippets.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// In catalogue order, since both the entries and the filter results are compared by index. The
// last title does end in "(Swing)" twice, and a filter case relies on that.
const QStringList kTitles = {
    "Демонстрация работы кнопок (Swing)",
    "Использование адаптеров вместо интерфейсов (Swing)",
    "Проверка быстродействия компьютера (Benchmark) (Console)",
    "Пример текстового узела в JavaFX (JavaFX)",
    "Пример swing JLabel. (Swing) (Swing)",
};

TEST(TemplateCatalogueTest, FiveEntriesWithTheirTitlesClassesAndLengths) {
    // isPublic tells whether the class line must begin with "public "; for the others it must
    // begin with "class" itself.
    const struct {
        const char* className;
        int lines;
        bool isPublic;
    } expected[] = {
        {"ButtonDemo", 68, false}, {"Adapters", 38, true},   {"Benchmark", 26, true},
        {"TextExample", 49, true}, {"SwingDemo", 43, false},
    };
    const auto& entries = TemplateCatalogue::entries();
    // A hard stop, because the loop indexes expected and kTitles by the catalogue's size.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& entry = entries[i];
        EXPECT_EQ(entry.title, kTitles[int(i)]) << i;
        EXPECT_EQ(entry.className, expected[i].className) << i;
        EXPECT_EQ(entry.lines.size(), expected[i].lines) << i;
        // The class is saved under its name, so its declaration must carry exactly that name.
        const QString declaration = QString("^%1class %2\\b")
                                        .arg(expected[i].isPublic ? "public " : "")
                                        .arg(expected[i].className);
        // For Adapters the pattern is "^public class Adapters\b", where the word boundary refuses
        // longer names that begin the same way. Exactly one line may match.
        EXPECT_EQ(entry.lines.filter(QRegularExpression(declaration)).size(), 1) << i;
        // Compares addresses, not contents: the lookup must return the lines stored in the
        // catalogue itself, not those of a copy.
        EXPECT_EQ(TemplateCatalogue::linesOf(entry.title), &entry.lines) << i;
    }
    // A lookup needs the whole title in its exact case; a title cut short or in lower case gives
    // null.
    EXPECT_EQ(TemplateCatalogue::linesOf("Демонстрация работы кнопок"), nullptr);
    EXPECT_EQ(TemplateCatalogue::linesOf("демонстрация работы кнопок (swing)"), nullptr);
}

TEST(TemplateCatalogueTest, BenchmarkIsExact) {
    EXPECT_EQ(Snippets::textOfLines(TemplateCatalogue::entries()[2].lines),
              fixtureBytes("catalogue/Benchmark.java"));
}

// Entry 2 is left out because the test above already fixes its whole text. For these four the
// wording between the fragments is free to change.
TEST(TemplateCatalogueTest, TeachingSamplesCarryWhatTheLessonsPointAt) {
    const struct {
        int entry;
        QStringList fragments;
    } cases[] = {
        {0,
         {"import java.awt.*;",
          "import java.awt.event.*;",
          "import javax.swing.*;",
          "implements ActionListener",
          "JLabel",
          "new JFrame(\"A Button Example\")",
          "new FlowLayout()",
          "setSize(300, 100)",
          "JFrame.EXIT_ON_CLOSE",
          "new JButton(\"Первый\")",
          "new JButton(\"Второй\")",
          "setActionCommand(\"First\")",
          "addActionListener(this)",
          "new JLabel(\"Press a button. Press a button.\")",
          "getContentPane().add(",
          "setVisible(true)",
          "public void actionPerformed(",
          ".equals(\"First\")",
          "\"First button was pressed.\"",
          "\"Second button was pressed. \"",
          "SwingUtilities.invokeLater(new Runnable()"}},
        {1,
         {"// Файл Adapters.java", "import javax.swing.*;", "import java.awt.event.*;",
          "import java.awt.*;", "extends JFrame", "super(\"Adapters\")", "EXIT_ON_CLOSE",
          "addMouseListener(new MouseL())", "setSize(300, 300)", "setLocation(200, 200)",
          "setVisible(true)", "class MouseL extends MouseAdapter",
          "public void mouseClicked(MouseEvent e)",
          "showMessageDialog(null, e, \"Нажатие мыши\", JOptionPane.INFORMATION_MESSAGE)",
          "SwingUtilities.invokeLater(new Runnable()"}},
        {3,
         {"Пример текстового узела в JavaFX", "TextExample.java",
          "import javafx.application.Application;", "import javafx.scene.Group;",
          "import javafx.scene.Scene;", "import javafx.stage.Stage;",
          "import javafx.scene.text.Text;", "extends Application", "public void start(Stage",
          "\"Привет, как дела\"", "setX(50)", "setY(50)", "new Group(", "600, 300",
          "setTitle(\"Sample Application\")", "setScene(scene)", "show()", "launch(args)"}},
        {4,
         {"import javax.swing.*;", "new JFrame(\"A Simple Swing Program\")", "setSize(400, 100)",
          "setLocation(100, 100)", "JFrame.EXIT_ON_CLOSE",
          "new JLabel(\" Swing powers the modern Java GUI.\", JLabel.CENTER)",
          "getContentPane().add(", "setVisible(true)",
          "SwingUtilities.invokeLater(new Runnable()"}},
    };
    const QRegularExpression russianComment("//.*[а-яА-Я]|^\\s*/?\\*.*[а-яА-Я]");
    for (const auto& c : cases) {
        const QStringList& lines = TemplateCatalogue::entries()[c.entry].lines;
        const QString text = lines.join('\n');
        // The lines are joined first, but each fragment lies within one line, so blanks inside it
        // must match exactly.
        for (const QString& fragment : c.fragments)
            EXPECT_TRUE(text.contains(fragment)) << c.entry << ": " << fragment.toStdString();
        EXPECT_GE(lines.filter(russianComment).size(), 5) << c.entry;
    }
    // The two samples that end in blank lines, as the lessons print them.
    EXPECT_EQ(TemplateCatalogue::entries()[3].lines.mid(47), QStringList(2, QString(16, ' ')));
    // SwingDemo has 43 lines, so mid(41) gives the last two, one blank each. Trimming line ends in
    // the catalogue would break this.
    EXPECT_EQ(TemplateCatalogue::entries()[4].lines.mid(41), QStringList(2, " "));
}

TEST(TemplateCatalogueTest, FilterIsACaseSensitiveSubstringOfTheTitle) {
    // "Swing" finds entries 0, 1 and 4, while "swing" finds just entry 4, whose title has the word
    // in lower case too. An empty filter lets all five through, and brackets are plain characters,
    // not a pattern.
    const struct {
        const char* filter;
        QList<int> entries;
    } cases[] = {
        {"", {0, 1, 2, 3, 4}}, {"Swing", {0, 1, 4}},     {"swing", {4}},
        {"JavaFX", {3}},       {"javafx", {}},           {"(Console)", {2}},
        {"Нет такого", {}},    {"(Swing) (Swing)", {4}}, {"Пример", {3, 4}},
    };
    for (const auto& c : cases) {
        // Built from indexes in rising order, so the filter has to keep the catalogue's order as
        // well.
        QStringList expected;
        for (int entry : c.entries)
            expected << kTitles[entry];
        EXPECT_EQ(TemplateCatalogue::filteredTitles(QString::fromUtf8(c.filter)), expected)
            << c.filter;
    }
}

} // namespace
