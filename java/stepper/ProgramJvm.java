import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.Bootstrap;
import com.sun.jdi.Field;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.Method;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.StackFrame;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.request.BreakpointRequest;
import com.sun.jdi.request.ClassPrepareRequest;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import com.sun.jdi.request.ExceptionRequest;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.BlockingQueue;

/**
 * The pupil's program's own JVM: started under the debugging interface, connected to us, its
 * standard streams carried to and from the protocol.
 */
final class ProgramJvm {
    static final byte[] END_OF_INPUT = new byte[0];

    final String classPath;
    final String main;
    final String workDir;
    final VirtualMachine vm;
    final Process process;

    private ProgramJvm(String classPath, String main, String workDir, VirtualMachine vm, Process process) {
        this.classPath = classPath;
        this.main = main;
        this.workDir = workDir;
        this.vm = vm;
        this.process = process;
    }

    boolean fits(String classPath, String main, String workDir) {
        return this.classPath.equals(classPath) && this.main.equals(main) && this.workDir.equals(workDir)
                && process.isAlive();
    }

    // The program's JVM connects to us, held at its start (suspend=y) before its class path is
    // read for the first class, so the classes may still be on their way. The one started from
    // the stepper's command line is taken when it is the same program.
    static ProgramJvm connect(String javaHome, String classPath, String main, String workDir) throws IOException {
        ProgramStart start = ProgramStart.take(javaHome, classPath, main, workDir);
        try {
            JdwpConnection connection = new JdwpConnection(start.accept());
            try {
                VirtualMachine vm = Bootstrap.virtualMachineManager().createVirtualMachine(connection, start.process);
                return new ProgramJvm(classPath, main, workDir, vm, start.process);
            } catch (IOException | RuntimeException e) {
                connection.close();
                throw e;
            }
        } catch (IOException | RuntimeException e) {
            start.discard();
            throw e;
        }
    }

    // What the first stop does, done once on the JVM's own classes while the program waits for
    // its start: the stepper's code and the debugging interface's are then loaded and compiled
    // when the pupil's first stop needs them. Nothing of the program runs.
    void warmUp() {
        try {
            for (ThreadReference t : vm.allThreads())
                for (StackFrame f : t.frames()) {
                    StopReport.call(f, null);
                    try {
                        f.visibleVariables();
                    } catch (AbsentInformationException e) {
                        // the library's classes have no names of locals: the path is taken anyway
                    }
                }
            // The start's requests, made and dropped again while the program is held: the
            // breakpoint never sees a line of the program run.
            EventRequestManager requests = vm.eventRequestManager();
            ClassPrepareRequest prepare = requests.createClassPrepareRequest();
            prepare.addClassFilter(main);
            prepare.setSuspendPolicy(EventRequest.SUSPEND_ALL);
            prepare.enable();
            requests.deleteEventRequest(prepare);
            ExceptionRequest uncaught = requests.createExceptionRequest(null, false, true);
            uncaught.setSuspendPolicy(EventRequest.SUSPEND_ALL);
            uncaught.enable();
            requests.deleteEventRequest(uncaught);
            for (ReferenceType type : vm.classesByName("java.lang.Thread")) {
                EntryPoint.of(type);
                StopReport.sourceOf(type.methods().get(0).location());
                for (Method m : type.methods())
                    if (m.name().equals("run") && m.location() != null) {
                        m.allLineLocations();
                        BreakpointRequest mark = requests.createBreakpointRequest(m.location());
                        mark.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                        mark.enable();
                        requests.deleteEventRequest(mark);
                    }
            }
            ValueRows rows = new ValueRows(Set.of());
            for (ReferenceType type : vm.classesByName("java.lang.Integer")) {
                List<Field> fields = new ArrayList<>();
                for (Field f : type.fields())
                    if (f.isStatic())
                        fields.add(f);
                Map<Field, Value> values = type.getValues(fields);
                for (Field f : fields)
                    rows.add(0, f.name(), values.get(f));
            }
            rows.add(0, "s", vm.mirrorOf("Вася"));
            // The start's resume and the event sets' resume go the same way: suspended once
            // more and resumed, the program stays held at its start.
            vm.suspend();
            vm.resume();
        } catch (RuntimeException | IncompatibleThreadStateException | AbsentInformationException e) {
            // only a head start: the stop does the same work anyway
        }
    }

    /** The binary names of the classes compiled into a folder: the pupil's own code. */
    static Set<String> classesIn(File folder) {
        Set<String> names = new HashSet<>();
        collect(folder, "", names);
        return names;
    }

    private static void collect(File folder, String prefix, Set<String> names) {
        File[] files = folder.listFiles();
        if (files == null)
            return;
        for (File f : files) {
            if (f.isDirectory())
                collect(f, prefix + f.getName() + ".", names);
            else if (f.getName().endsWith(".class"))
                names.add(prefix + f.getName().substring(0, f.getName().length() - 6));
        }
    }

    /** A daemon thread that writes what the pupil types to the program until END_OF_INPUT or its end. */
    Thread feeder(BlockingQueue<byte[]> input) {
        return new Feeder(process, input);
    }

    /** A thread that answers the program's output as "out"/"err" lines of the run id. */
    static Thread pump(InputStream stream, String kind, int id, Answers answers) {
        Thread t = new Pump(stream, kind, id, answers);
        t.start();
        return t;
    }

    // Classes of their own, not lambdas, like the run's other threads (RunControl.Events).
    private static final class Feeder extends Thread {
        private final Process process;
        private final BlockingQueue<byte[]> input;

        Feeder(Process process, BlockingQueue<byte[]> input) {
            super("input");
            setDaemon(true);
            this.process = process;
            this.input = input;
        }

        @Override
        public void run() {
            try (OutputStream sink = process.getOutputStream()) {
                for (;;) {
                    byte[] bytes = input.take();
                    if (bytes == END_OF_INPUT)
                        return;
                    sink.write(bytes);
                    sink.flush();
                }
            } catch (InterruptedException | IOException e) {
                // the program ended or closed its input
            }
        }
    }

    private static final class Pump extends Thread {
        private final InputStream stream;
        private final String kind;
        private final int id;
        private final Answers answers;

        Pump(InputStream stream, String kind, int id, Answers answers) {
            super(kind);
            this.stream = stream;
            this.kind = kind;
            this.id = id;
            this.answers = answers;
        }

        @Override
        public void run() {
            CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder().onMalformedInput(CodingErrorAction.REPLACE)
                    .onUnmappableCharacter(CodingErrorAction.REPLACE);
            byte[] buffer = new byte[8192];
            ByteBuffer bytes = ByteBuffer.allocate(8192 + 8);
            CharBuffer chars = CharBuffer.allocate(8192 + 8);
            try {
                for (int n; (n = stream.read(buffer)) > 0;) {
                    bytes.put(buffer, 0, n).flip();
                    decoder.decode(bytes, chars, false);
                    bytes.compact();
                    chars.flip();
                    answers.send(kind, id, chars.toString());
                    chars.clear();
                }
            } catch (IOException e) {
                // the program is gone
            }
        }
    }
}
