import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.Bootstrap;
import com.sun.jdi.Field;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.LocalVariable;
import com.sun.jdi.Location;
import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.StackFrame;
import com.sun.jdi.StringReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.connect.Connector;
import com.sun.jdi.connect.ListeningConnector;
import com.sun.jdi.event.BreakpointEvent;
import com.sun.jdi.event.ClassPrepareEvent;
import com.sun.jdi.event.Event;
import com.sun.jdi.event.EventSet;
import com.sun.jdi.event.ExceptionEvent;
import com.sun.jdi.event.LocatableEvent;
import com.sun.jdi.event.StepEvent;
import com.sun.jdi.event.VMDeathEvent;
import com.sun.jdi.event.VMStartEvent;
import com.sun.jdi.event.VMDisconnectEvent;
import com.sun.jdi.request.BreakpointRequest;
import com.sun.jdi.request.ClassPrepareRequest;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import com.sun.jdi.request.ExceptionRequest;
import com.sun.jdi.request.StepRequest;
import java.io.BufferedInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.LinkedBlockingQueue;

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
 * frame id index                                   the variables of another frame
 * input id bytes / eof id                          the program's standard input
 * stop id                                          end the program
 * </pre>
 *
 * <p>Answers on stdout, UTF-8 lines of tab-separated fields, backslash, tab, LF and CR escaped
 * as \\ \t \n \r. A stop is a block: "frame" lines (the pupil's frames only, innermost
 * first), "var"/"more" lines for the shown frame, then the "stop" line:
 *
 * <pre>
 * frame id index call line source                   call: "main", "fact(n = 3)"
 * var id index section depth changed name value size  section: local|this|static
 * more id index section depth count                 that many elements left out
 * stop id reason line source index exception message  reason: start|step|break|cursor|pause|exception
 * out id text / err id text                         the program's output as it comes
 * exit id code                                      the program ended
 * done id / fail id reason                          a request taken or refused
 * </pre>
 */
public final class OmbrelStepper {
    // Never stepped into: the pupil watches their own code, not the library's.
    private static final String[] LIBRARY = {"java.*", "javax.*", "jdk.*", "sun.*", "com.sun.*", "javafx.*"};

    private final PrintStream out;
    private final String javaHome = System.getProperty("java.home");

    private VirtualMachine vm;
    private Process process;
    private int runId;
    private int lastId;
    private boolean suspended;
    private ThreadReference thread;
    private List<StackFrame> frames = List.of();
    private Set<String> pupilClasses = Set.of();
    private String mainClass;
    private BreakpointRequest startRequest;
    private final List<BreakpointRequest> cursorRequests = new ArrayList<>();
    private final Map<String, Set<Integer>> marks = new HashMap<>();
    private final Map<String, List<BreakpointRequest>> markRequests = new HashMap<>();
    private Map<String, String> lastValues = new HashMap<>();
    private final LinkedBlockingQueue<byte[]> input = new LinkedBlockingQueue<>();
    private static final byte[] END_OF_INPUT = new byte[0];
    // A program's JVM started ahead of its start request and held at its VM's start.
    private Launched launched;
    private InputStream requests;

    /** A program's JVM connected to us and held before it loads any class of the program. */
    private static final class Launched {
        final String classPath;
        final String main;
        final String workDir;
        final VirtualMachine vm;
        final Process process;

        Launched(String classPath, String main, String workDir, VirtualMachine vm, Process process) {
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
    }

    private OmbrelStepper(PrintStream out) {
        this.out = out;
    }

    public static void main(String[] args) throws IOException {
        PrintStream out = new PrintStream(new java.io.FileOutputStream(java.io.FileDescriptor.out), false,
                StandardCharsets.UTF_8);
        System.setOut(new PrintStream(OutputStream.nullOutputStream()));
        // The debugging interface takes a while to load its connectors: it loads while the
        // editor still compiles the program and the start request has not come.
        Thread warmUp = new Thread(Bootstrap::virtualMachineManager, "warm-up");
        warmUp.setDaemon(true);
        warmUp.start();
        OmbrelStepper stepper = new OmbrelStepper(out);
        try {
            stepper.serve(new BufferedInputStream(System.in, 1 << 16));
        } finally {
            stepper.end();
        }
        System.exit(0);
    }

    private void serve(InputStream in) throws IOException {
        requests = in;
        for (HelperRequest request; (request = HelperRequest.next(in)) != null;) {
            if (!request.framed()) {
                // Without valid lengths the rest of the stream cannot be framed: give up.
                send("fail", request.id, "bad-request");
                return;
            }
            int id = Integer.parseInt(request.id);
            try {
                handle(request.verb, id, request.fields);
            } catch (RuntimeException | IOException e) {
                send("fail", request.id, String.valueOf(e));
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

    private void handle(String verb, int id, byte[][] fields) throws IOException {
        switch (verb) {
        case "launch":
            launch(id, text(fields, 0), text(fields, 1), text(fields, 2));
            return;
        case "start":
            start(id, text(fields, 0), text(fields, 1), text(fields, 2), text(fields, 3));
            return;
        case "break":
        case "clear":
            mark(id, verb.equals("break"), text(fields, 0), number(fields, 1));
            return;
        case "input":
            input.add(fields.length > 0 ? fields[0] : new byte[0]);
            send("done", String.valueOf(id));
            return;
        case "eof":
            input.add(END_OF_INPUT);
            send("done", String.valueOf(id));
            return;
        case "stop":
            synchronized (this) {
                if (process != null)
                    process.destroyForcibly();
            }
            send("done", String.valueOf(id));
            return;
        default:
            synchronized (this) {
                command(verb, id, fields);
            }
        }
    }

    private void command(String verb, int id, byte[][] fields) {
        String key = String.valueOf(id);
        if (vm == null) {
            send("fail", key, "not-running");
            return;
        }
        if (verb.equals("pause")) {
            if (suspended) {
                send("fail", key, "suspended");
                return;
            }
            vm.suspend();
            EventRequestManager requests = vm.eventRequestManager();
            requests.deleteEventRequests(requests.stepRequests());
            requests.deleteEventRequests(cursorRequests);
            cursorRequests.clear();
            lastId = id;
            send("done", key);
            pauseStop();
            return;
        }
        if (!suspended) {
            send("fail", key, "running");
            return;
        }
        switch (verb) {
        case "frame": {
            int index = number(fields, 0);
            if (index < 0 || index >= frames.size()) {
                send("fail", key, "no-frame");
                return;
            }
            sendVariables(id, index, false);
            send("done", key);
            return;
        }
        case "into":
        case "over":
        case "out":
            if (thread == null) {
                send("fail", key, "no-thread");
                return;
            }
            step(thread, verb.equals("into") ? StepRequest.STEP_INTO
                    : verb.equals("over") ? StepRequest.STEP_OVER : StepRequest.STEP_OUT);
            break;
        case "cursor": {
            List<Location> at = locations(text(fields, 0), number(fields, 1));
            if (at.isEmpty()) {
                send("fail", key, "no-code");
                return;
            }
            for (Location l : at)
                cursorRequests.add(breakpoint(l));
            break;
        }
        case "continue":
            break;
        default:
            send("fail", key, "bad-request");
            return;
        }
        lastId = id;
        send("done", key);
        resume();
    }

    private void resume() {
        suspended = false;
        frames = List.of();
        vm.resume();
    }

    private void step(ThreadReference t, int depth) {
        EventRequestManager requests = vm.eventRequestManager();
        requests.deleteEventRequests(requests.stepRequests());
        StepRequest r = requests.createStepRequest(t, StepRequest.STEP_LINE, depth);
        for (String pattern : LIBRARY)
            r.addClassExclusionFilter(pattern);
        r.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        r.enable();
    }

    private BreakpointRequest breakpoint(Location l) {
        BreakpointRequest r = vm.eventRequestManager().createBreakpointRequest(l);
        r.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        r.enable();
        return r;
    }

    private synchronized void mark(int id, boolean on, String source, int line) {
        String key = source + ":" + line;
        if (line < 1) {
            send("fail", String.valueOf(id), "bad-request");
            return;
        }
        Set<Integer> lines = marks.computeIfAbsent(source, s -> new TreeSet<>());
        if (on && lines.add(line) && vm != null) {
            List<BreakpointRequest> made = new ArrayList<>();
            for (Location l : locations(source, line))
                made.add(breakpoint(l));
            markRequests.put(key, made);
        } else if (!on && lines.remove(line)) {
            List<BreakpointRequest> made = markRequests.remove(key);
            if (made != null && vm != null)
                vm.eventRequestManager().deleteEventRequests(made);
        }
        send("done", String.valueOf(id));
    }

    // The code of a line in every loaded class of the pupil's that comes from that source.
    private List<Location> locations(String source, int line) {
        List<Location> at = new ArrayList<>();
        for (String name : pupilClasses)
            for (ReferenceType type : vm.classesByName(name))
                at.addAll(locationsIn(type, source, line));
        return at;
    }

    private static List<Location> locationsIn(ReferenceType type, String source, int line) {
        try {
            if (type.isPrepared() && type.sourceName().equals(source))
                return type.locationsOfLine(line);
        } catch (AbsentInformationException e) {
            // compiled without -g: no lines to stop at
        }
        return List.of();
    }

    // The JVM boots and connects while the editor still compiles the program: with suspend=y it
    // waits at its start, before its class path is read for the first class, so the classes
    // may still be on their way.
    private void launch(int id, String classPath, String main, String workDir) throws IOException {
        synchronized (this) {
            if (vm != null) {
                send("fail", String.valueOf(id), "running");
                return;
            }
        }
        discardLaunched();
        Launched made = open(id, classPath, main, workDir);
        if (made == null)
            return;
        // When the start has come meanwhile, the pupil is waiting: no head start then.
        if (requests.available() == 0)
            warmUp(made.vm);
        synchronized (this) {
            launched = made;
        }
        send("done", String.valueOf(id));
    }

    // What the first stop does, done once on the JVM's own classes while the program waits for
    // its start: the stepper's code and the debugging interface's are then loaded and compiled
    // when the pupil's first stop needs them. Nothing of the program runs.
    private static void warmUp(VirtualMachine machine) {
        try {
            for (ThreadReference t : machine.allThreads())
                for (StackFrame f : t.frames())
                    call(f);
            ValueRows rows = new ValueRows(Set.of());
            for (ReferenceType type : machine.classesByName("java.lang.Integer")) {
                List<Field> fields = new ArrayList<>();
                for (Field f : type.fields())
                    if (f.isStatic())
                        fields.add(f);
                Map<Field, Value> values = type.getValues(fields);
                for (Field f : fields)
                    rows.add(0, f.name(), values.get(f));
            }
            rows.add(0, "s", machine.mirrorOf("Вася"));
        } catch (RuntimeException | IncompatibleThreadStateException e) {
            // only a head start: the stop does the same work anyway
        }
    }

    private synchronized void discardLaunched() {
        if (launched != null)
            launched.process.destroyForcibly();
        launched = null;
    }

    private void start(int id, String classPath, String main, String workDir, String classDir) throws IOException {
        Launched ready;
        synchronized (this) {
            if (vm != null) {
                send("fail", String.valueOf(id), "running");
                return;
            }
            ready = launched != null && launched.fits(classPath, main, workDir) ? launched : null;
            if (ready != null)
                launched = null;
        }
        if (ready == null) {
            discardLaunched();
            if ((ready = open(id, classPath, main, workDir)) == null)
                return;
        }
        VirtualMachine machine = ready.vm;
        Process started = ready.process;
        synchronized (this) {
            vm = machine;
            process = started;
            runId = id;
            lastId = id;
            suspended = false;
            mainClass = main;
            pupilClasses = classesIn(new File(classDir));
            lastValues = new HashMap<>();
            input.clear();
            EventRequestManager requests = vm.eventRequestManager();
            for (String name : pupilClasses) {
                ClassPrepareRequest r = requests.createClassPrepareRequest();
                r.addClassFilter(name);
                r.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                r.enable();
            }
            ExceptionRequest uncaught = requests.createExceptionRequest(null, false, true);
            uncaught.setSuspendPolicy(EventRequest.SUSPEND_ALL);
            uncaught.enable();
        }
        Thread events = new Thread(() -> events(machine), "events");
        Thread stdout = pump(started.getInputStream(), "out", id);
        Thread stderr = pump(started.getErrorStream(), "err", id);
        Thread feeder = new Thread(() -> feed(started.getOutputStream()), "input");
        feeder.setDaemon(true);
        events.start();
        feeder.start();
        send("done", String.valueOf(id));
        // The one resume of the start's suspension (see handleEvents).
        machine.resume();
        Thread waiter = new Thread(() -> {
            int code;
            try {
                code = started.waitFor();
                stdout.join();
                stderr.join();
                events.join(2000);
            } catch (InterruptedException e) {
                return;
            }
            synchronized (this) {
                if (vm == machine) {
                    vm = null;
                    process = null;
                    suspended = false;
                    frames = List.of();
                    markRequests.clear();
                    cursorRequests.clear();
                }
                feeder.interrupt();
                send("exit", String.valueOf(id), String.valueOf(code));
            }
        }, "exit");
        waiter.start();
    }

    // Starts the program's JVM held at its start and connected to us; null when it could not,
    // said as the failure of request id.
    private Launched open(int id, String classPath, String main, String workDir) {
        try {
            return connect(classPath, main, workDir);
        } catch (IOException | com.sun.jdi.connect.IllegalConnectorArgumentsException e) {
            send("fail", String.valueOf(id), "launch\t" + e.getMessage());
            return null;
        }
    }

    private Launched connect(String classPath, String main, String workDir)
            throws IOException, com.sun.jdi.connect.IllegalConnectorArgumentsException {
        ListeningConnector connector = null;
        for (ListeningConnector c : Bootstrap.virtualMachineManager().listeningConnectors())
            if (c.name().equals("com.sun.jdi.SocketListen"))
                connector = c;
        if (connector == null)
            throw new IOException("no-connector");
        Map<String, Connector.Argument> arguments = connector.defaultArguments();
        // Only this machine may connect, and the program connects to us, never the other way:
        // the pupil's program opens no port of its own.
        arguments.get("localAddress").setValue("127.0.0.1");
        arguments.get("port").setValue("0");
        arguments.get("timeout").setValue("30000");
        String address = connector.startListening(arguments);
        try {
            String port = address.substring(address.lastIndexOf(':') + 1);
            List<String> command = new ArrayList<>();
            // The program dies with us, even when we are killed outright.
            if (new File("/usr/bin/setpriv").canExecute())
                command.addAll(List.of("/usr/bin/setpriv", "--pdeathsig", "KILL", "--"));
            command.addAll(List.of(javaHome + "/bin/java", "-Dfile.encoding=UTF-8", "-Dstdout.encoding=UTF-8",
                    "-Dstderr.encoding=UTF-8", "-Dsun.stdout.encoding=UTF-8", "-Dsun.stderr.encoding=UTF-8",
                    "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:" + port, "-cp",
                    classPath, main));
            Process started = new ProcessBuilder(command).directory(new File(workDir)).start();
            try {
                return new Launched(classPath, main, workDir, connector.accept(arguments), started);
            } catch (IOException | RuntimeException e) {
                started.destroyForcibly();
                throw e;
            }
        } finally {
            connector.stopListening(arguments);
        }
    }

    private static Set<String> classesIn(File folder) {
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

    private void feed(OutputStream stdin) {
        try (OutputStream sink = stdin) {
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

    private Thread pump(InputStream stream, String kind, int id) {
        Thread t = new Thread(() -> {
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
                    send(kind, String.valueOf(id), chars.toString());
                    chars.clear();
                }
            } catch (IOException e) {
                // the program is gone
            }
        }, kind);
        t.start();
        return t;
    }

    private void events(VirtualMachine machine) {
        try {
            for (;;) {
                EventSet set = machine.eventQueue().remove();
                synchronized (this) {
                    if (machine != vm)
                        return;
                    if (!handleEvents(set))
                        set.resume();
                }
            }
        } catch (InterruptedException | com.sun.jdi.VMDisconnectedException e) {
            // the program ended
        }
    }

    /** True when the set stops the program for the pupil. */
    private boolean handleEvents(EventSet set) {
        String reason = null;
        LocatableEvent at = null;
        ObjectReference exception = null;
        for (Event e : set) {
            if (e instanceof VMDeathEvent || e instanceof VMDisconnectEvent)
                return false;
            // The program waits at its start until start() has placed its requests and resumes
            // it once. Resuming this set too would count twice: the second resume could let the
            // program run on from the first class's preparation before the stop at main's first
            // line was placed.
            if (e instanceof VMStartEvent)
                return true;
            if (e instanceof ClassPrepareEvent) {
                prepared(((ClassPrepareEvent) e).referenceType());
            } else if (e instanceof ExceptionEvent) {
                reason = "exception";
                at = (LocatableEvent) e;
                exception = ((ExceptionEvent) e).exception();
            } else if (e instanceof BreakpointEvent && !"exception".equals(reason)) {
                at = (LocatableEvent) e;
                reason = e.request() == startRequest ? "start"
                        : cursorRequests.contains(e.request()) && !"break".equals(reason) ? "cursor" : "break";
            } else if (e instanceof StepEvent && reason == null) {
                at = (LocatableEvent) e;
                Location l = at.location();
                if (!pupilClasses.contains(l.declaringType().name()) || l.lineNumber() < 0) {
                    // Landed outside the pupil's lines (a library frame after a pause, a
                    // synthetic method): go on until the pupil's code is reached.
                    step(at.thread(), pupilClasses.contains(l.declaringType().name()) ? StepRequest.STEP_OVER
                            : StepRequest.STEP_OUT);
                    at = null;
                } else {
                    reason = "step";
                }
            }
        }
        if (reason == null)
            return false;
        EventRequestManager requests = vm.eventRequestManager();
        requests.deleteEventRequests(requests.stepRequests());
        requests.deleteEventRequests(cursorRequests);
        cursorRequests.clear();
        if (startRequest != null) {
            requests.deleteEventRequest(startRequest);
            startRequest = null;
        }
        stopAt(at.thread(), reason, exception);
        return true;
    }

    private void prepared(ReferenceType type) {
        for (Map.Entry<String, Set<Integer>> e : marks.entrySet())
            for (int line : e.getValue())
                for (Location l : locationsIn(type, e.getKey(), line))
                    markRequests.computeIfAbsent(e.getKey() + ":" + line, k -> new ArrayList<>()).add(breakpoint(l));
        if (type.name().equals(mainClass) && startRequest == null) {
            for (Method m : type.methodsByName("main"))
                if (m.isStatic() && m.location() != null && m.location().lineNumber() > 0) {
                    startRequest = breakpoint(m.location());
                    break;
                }
        }
    }

    private void pauseStop() {
        ThreadReference chosen = null;
        int best = -1;
        for (ThreadReference t : vm.allThreads()) {
            int rank = pupilFrames(t).isEmpty() ? 0
                    : t.name().equals("main") ? 3 : t.name().startsWith("AWT-EventQueue") ? 2 : 1;
            if (rank > best) {
                best = rank;
                chosen = t;
            }
        }
        stopAt(chosen, "pause", null);
    }

    private List<StackFrame> pupilFrames(ThreadReference t) {
        List<StackFrame> mine = new ArrayList<>();
        try {
            for (StackFrame f : t.frames())
                if (pupilClasses.contains(f.location().declaringType().name()))
                    mine.add(f);
        } catch (IncompatibleThreadStateException e) {
            // a thread not suspended has no frames to show
        }
        return mine;
    }

    private void stopAt(ThreadReference t, String reason, ObjectReference exception) {
        suspended = true;
        thread = t;
        frames = t == null ? List.of() : pupilFrames(t);
        String id = String.valueOf(lastId);
        for (int i = 0; i < frames.size(); ++i) {
            Location l = frames.get(i).location();
            send("frame", id, String.valueOf(i), call(frames.get(i)), String.valueOf(l.lineNumber()), sourceOf(l));
        }
        if (!frames.isEmpty())
            sendVariables(lastId, 0, true);
        Location top = frames.isEmpty() ? null : frames.get(0).location();
        String type = "";
        String message = "";
        if (exception != null) {
            type = exception.referenceType().name();
            Value m = field(exception, "detailMessage");
            message = m instanceof StringReference ? ((StringReference) m).value() : "";
        }
        send("stop", id, reason, top == null ? "0" : String.valueOf(top.lineNumber()),
                top == null ? "" : sourceOf(top), "0", type, message);
    }

    private static Value field(ObjectReference object, String name) {
        for (ReferenceType t = object.referenceType(); t != null;
                t = t instanceof com.sun.jdi.ClassType ? ((com.sun.jdi.ClassType) t).superclass() : null) {
            Field f = t.fieldByName(name);
            if (f != null)
                return object.getValue(f);
        }
        return null;
    }

    private static String sourceOf(Location l) {
        try {
            return l.sourceName();
        } catch (AbsentInformationException e) {
            return "";
        }
    }

    // "main", "fact(n = 3)", a constructor by its class's name.
    private static String call(StackFrame frame) {
        Method m = frame.location().method();
        String name = m.isConstructor() ? ValueRows.simpleName(m.declaringType().name()) : m.name();
        if (name.equals("main") && m.isStatic())
            return name;
        StringBuilder b = new StringBuilder(name).append('(');
        try {
            List<LocalVariable> arguments = m.arguments();
            for (int i = 0; i < arguments.size(); ++i) {
                if (i > 0)
                    b.append(", ");
                b.append(arguments.get(i).name()).append(" = ")
                        .append(ValueRows.brief(frame.getValue(arguments.get(i))));
            }
        } catch (AbsentInformationException e) {
            // no names without -g: the bare call
        }
        return b.append(')').toString();
    }

    private void sendVariables(int id, int index, boolean remember) {
        StackFrame frame = frames.get(index);
        Method method = frame.location().method();
        // A frame is known by its method and its distance from the bottom of the stack, so a
        // recursive call's "n" is compared with the same call's "n" at the last stop.
        String frameKey = (frames.size() - index) + " " + method.declaringType().name() + "." + method.name()
                + method.signature();
        Map<String, List<ValueRows.Row>> rows = new HashMap<>();
        ValueRows locals = new ValueRows(pupilClasses);
        try {
            // One request for all of them: every round trip to the program counts in a step.
            List<LocalVariable> visible = frame.visibleVariables();
            Map<LocalVariable, Value> values = frame.getValues(visible);
            for (LocalVariable v : visible)
                locals.add(0, v.name(), values.get(v));
        } catch (AbsentInformationException e) {
            // compiled without -g: no local names
        }
        ValueRows own = new ValueRows(pupilClasses);
        ObjectReference self = frame.thisObject();
        if (self != null) {
            List<Field> fields = new ArrayList<>();
            for (Field f : self.referenceType().allFields())
                if (!f.isStatic() && !f.isSynthetic())
                    fields.add(f);
            Map<Field, Value> values = self.getValues(fields);
            for (Field f : fields)
                own.add(0, f.name(), values.get(f));
        }
        ValueRows statics = new ValueRows(pupilClasses);
        for (String name : new TreeSet<>(pupilClasses))
            for (ReferenceType type : vm.classesByName(name)) {
                if (!type.isPrepared())
                    continue;
                boolean home = type.equals(method.declaringType());
                List<Field> fields = new ArrayList<>();
                for (Field f : type.fields())
                    if (f.isStatic() && !f.isSynthetic() && !f.isEnumConstant())
                        fields.add(f);
                Map<Field, Value> values = type.getValues(fields);
                for (Field f : fields)
                    statics.add(0, home ? f.name() : ValueRows.simpleName(type.name()) + "." + f.name(),
                            values.get(f));
            }
        rows.put("local", locals.rows);
        rows.put("this", own.rows);
        rows.put("static", statics.rows);
        Map<String, String> values = new HashMap<>();
        for (String section : List.of("local", "this", "static")) {
            for (ValueRows.Row r : rows.get(section)) {
                if (r.more > 0) {
                    send("more", String.valueOf(id), String.valueOf(index), section, String.valueOf(r.depth),
                            String.valueOf(r.more));
                    continue;
                }
                String key = (section.equals("static") ? "" : frameKey) + "\n" + section + "\n" + r.name;
                String shown = r.value + "\n" + r.size;
                String before = lastValues.get(key);
                values.put(key, shown);
                r.changed = before != null && !before.equals(shown);
                send("var", String.valueOf(id), String.valueOf(index), section, String.valueOf(r.depth),
                        r.changed ? "1" : "0", r.name, r.value, String.valueOf(r.size));
            }
        }
        if (remember) {
            // Frames not shown at this stop keep their old values, so returning to a caller
            // marks what its callee changed there.
            lastValues.putAll(values);
        }
    }

    private synchronized void end() {
        if (process != null)
            process.destroyForcibly();
        discardLaunched();
    }

    private synchronized void send(String kind, String id, String... fields) {
        StringBuilder b = new StringBuilder(kind).append(' ').append(id);
        for (String f : fields)
            b.append('\t').append(escape(f));
        out.print(b.append('\n'));
        out.flush();
    }

    private static String escape(String value) {
        StringBuilder b = new StringBuilder(value.length());
        for (int i = 0; i < value.length(); ++i) {
            char c = value.charAt(i);
            if (c == '\\')
                b.append("\\\\");
            else if (c == '\t')
                b.append("\\t");
            else if (c == '\n')
                b.append("\\n");
            else if (c == '\r')
                b.append("\\r");
            else
                b.append(c);
        }
        return b.toString();
    }
}
