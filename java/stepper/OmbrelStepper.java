import com.sun.jdi.Bootstrap;
import java.io.BufferedInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * The editor's stepper: runs the pupil's compiled program under the JDK's debugging
 * interface and lets the editor step through it line by line, reporting the line, the call
 * stack and the variables at every stop.
 *
 * <p>Requests on stdin, framed like the compile checker's: a header line "verb id len..."
 * followed by the fields' raw bytes (UTF-8 text):
 *
 * <pre>
 * launch id classpath mainclass workdir           start the program's JVM, held before its
 *                                                first class, for the next start
 * start id  classpath mainclass workdir classdir   run the program, stop at main's first line
 * break id  source line       clear id source line   a stop mark on/off (also before start)
 * into id / over id / out id / continue id          go on; a stop block follows later
 * cursor id source line                            run to that line
 * pause id                                         suspend wherever the program is
 * frame id index                                   another frame shown: its variables and the
 *                                                watches evaluated in it; eval and watch are
 *                                                evaluated there until the program goes on
 * watch id "0 expr" "1 expr"...                      the watched expressions (1: stop when it
 *                                                changes); at a stop their lines follow
 * eval id expr                                    one expression's value at a stop: a watch
 *                                                line of index 0, then done
 * input id bytes / eof id                          the program's standard input
 * stop id                                          end the program
 * </pre>
 *
 * <p>Started with "--launch classpath mainclass workdir" after the jar, the stepper starts that
 * program's JVM first thing, as the launch request would, before the debugging interface has
 * loaded; the first launch or start request asking for the same program takes it.
 *
 * <p>Answers on stdout, UTF-8 lines of tab-separated fields, backslash, tab, LF and CR escaped
 * as \\ \t \n \r. A stop is a block: "frame" lines (the pupil's frames only, innermost
 * first), "var"/"more" lines for the shown frame, then the "stop" line:
 *
 * <pre>
 * frame id index call line source                   call: "main", "fact(n = 3)"
 * var id index section depth changed name value size  section: local|this|static
 * more id index section depth count                 that many elements left out
 * watch id index changed value [error args...]     a watched expression at this stop; value
 *                                                empty and error set when it has none
 *                                                (changes TEXT, assign, increment OP: refused,
 *                                                as watching never changes the program)
 * stop id reason line source detail exception message  reason: start|step|break|cursor|pause|
 *                                                exception|watch (detail: the watch's index)|
 *                                                watch-cap (detail: the lines run)
 * wait id line source                             the program waits for a typed line, after
 *                                                the reading thread's frame lines and the
 *                                                var lines of its innermost frame
 * runs id                                          it has its line and runs on
 * out id text / err id text                         the program's output as it comes
 * exit id code                                      the program ended
 * done id / fail id reason                          a request taken or refused
 * </pre>
 */
public final class OmbrelStepper {
    private final Answers answers;
    private final RunControl run;
    private InputStream requests;

    private OmbrelStepper(PrintStream out) {
        answers = new Answers(out);
        run = new RunControl(answers);
    }

    public static void main(String[] args) throws IOException {
        PrintStream out = new PrintStream(new java.io.FileOutputStream(java.io.FileDescriptor.out), false,
                StandardCharsets.UTF_8);
        System.setOut(new PrintStream(OutputStream.nullOutputStream()));
        // The debugging interface takes a while to load its connectors, and our classes of the
        // first stop to load and verify: they load while the editor still compiles the program
        // and the start request has not come.
        Thread warmUp = new Thread(OmbrelStepper::warmUp, "warm-up");
        warmUp.setDaemon(true);
        warmUp.start();
        OmbrelStepper stepper = new OmbrelStepper(out);
        try {
            stepper.serve(new BufferedInputStream(System.in, 1 << 16));
        } finally {
            stepper.run.end();
        }
        System.exit(0);
    }

    private static void warmUp() {
        Bootstrap.virtualMachineManager();
        ClassLoader loader = OmbrelStepper.class.getClassLoader();
        for (String name : new String[] {"RunControl", "ProgramJvm", "StopReport", "ValueRows", "EntryPoint",
                "Watches", "InputWait", "MethodCalls", "Evaluator", "Expressions", "RunControl$Events",
                "RunControl$InputWatch", "RunControl$Exit", "ProgramJvm$Pump", "ProgramJvm$Feeder"}) {
            try {
                Class.forName(name, true, loader);
            } catch (ClassNotFoundException e) {
                // only a head start
            }
        }
    }

    private void serve(InputStream in) throws IOException {
        requests = in;
        for (HelperRequest request; (request = HelperRequest.next(in)) != null;) {
            if (!request.framed()) {
                // Without valid lengths the rest of the stream cannot be framed: give up.
                answers.send("fail", request.id, "bad-request");
                return;
            }
            int id = Integer.parseInt(request.id);
            try {
                handle(request.verb, id, request.fields);
            } catch (RuntimeException e) {
                answers.send("fail", request.id, String.valueOf(e));
            }
        }
    }

    private static String text(byte[][] fields, int i) {
        return i < fields.length ? new String(fields[i], StandardCharsets.UTF_8) : "";
    }

    private static int number(byte[][] fields, int i) {
        try {
            return Integer.parseInt(text(fields, i).trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    private boolean startWaiting() {
        try {
            return requests.available() > 0;
        } catch (IOException e) {
            return false;
        }
    }

    private void handle(String verb, int id, byte[][] fields) {
        switch (verb) {
        case "launch":
            run.launch(id, text(fields, 0), text(fields, 1), text(fields, 2), this::startWaiting);
            return;
        case "start":
            run.start(id, text(fields, 0), text(fields, 1), text(fields, 2), text(fields, 3));
            return;
        case "break":
        case "clear":
            run.mark(id, verb.equals("break"), text(fields, 0), number(fields, 1));
            return;
        case "input":
            run.input(fields.length > 0 ? fields[0] : new byte[0]);
            answers.send("done", id);
            return;
        case "eof":
            run.input(ProgramJvm.END_OF_INPUT);
            answers.send("done", id);
            return;
        case "stop":
            run.stop();
            answers.send("done", id);
            return;
        case "frame":
            run.command(verb, id, "", number(fields, 0));
            return;
        case "eval":
            run.evaluate(id, text(fields, 0));
            return;
        case "watch": {
            java.util.List<String> texts = new java.util.ArrayList<>();
            for (int i = 0; i < fields.length; ++i)
                texts.add(text(fields, i));
            run.watch(id, texts);
            return;
        }
        default:
            run.command(verb, id, text(fields, 0), number(fields, 1));
        }
    }
}
