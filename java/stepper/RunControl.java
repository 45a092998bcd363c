import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.Field;
import com.sun.jdi.Location;
import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.event.BreakpointEvent;
import com.sun.jdi.event.ClassPrepareEvent;
import com.sun.jdi.event.Event;
import com.sun.jdi.event.EventSet;
import com.sun.jdi.event.ExceptionEvent;
import com.sun.jdi.event.LocatableEvent;
import com.sun.jdi.event.MethodEntryEvent;
import com.sun.jdi.event.ModificationWatchpointEvent;
import com.sun.jdi.event.StepEvent;
import com.sun.jdi.event.VMDeathEvent;
import com.sun.jdi.event.VMDisconnectEvent;
import com.sun.jdi.event.VMStartEvent;
import com.sun.jdi.request.BreakpointRequest;
import com.sun.jdi.request.ClassPrepareRequest;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import com.sun.jdi.request.ExceptionRequest;
import com.sun.jdi.request.ModificationWatchpointRequest;
import com.sun.jdi.request.StepRequest;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.function.BooleanSupplier;

/**
 * One run of the pupil's program at a time: starts it, carries the editor's run control
 * (steps, stop marks, run to the cursor, pause) to the JVM as debugging requests, and turns
 * the JVM's events into stops. Every method runs under this object's lock, as do the events.
 */
final class RunControl {
    // Never stepped into: the pupil watches their own code, not the library's.
    static final String[] LIBRARY = {"java.*", "javax.*", "jdk.*", "sun.*", "com.sun.*", "javafx.*"};

    private final Answers answers;
    private final String javaHome = System.getProperty("java.home");

    private VirtualMachine vm;
    private Process process;
    private int lastId;
    private boolean suspended;
    private ThreadReference thread;
    private StopReport report;
    private Set<String> pupilClasses = Set.of();
    private String mainClass;
    private BreakpointRequest startRequest;
    private final List<BreakpointRequest> cursorRequests = new ArrayList<>();
    private final Map<String, Set<Integer>> marks = new HashMap<>();
    private final Map<String, List<BreakpointRequest>> markRequests = new HashMap<>();
    private final LinkedBlockingQueue<byte[]> input = new LinkedBlockingQueue<>();
    // A program's JVM started ahead of its start request and held at its VM's start.
    private ProgramJvm launched;
    private final InputWait inputWait = new InputWait();
    private final Watches watches;
    // >= 0: the run goes on line by line for a watch that stops when it changes; the lines so far.
    private int watchedLines = -1;
    private StepRequest watchStep; // the line by line run's
    // A run for watches that are all fields goes at full speed: the JVM says when one is written.
    private final List<ModificationWatchpointRequest> fieldRequests = new ArrayList<>();
    private boolean afterWrite; // a watched field was written: compare after its line

    RunControl(Answers answers) {
        this.answers = answers;
        watches = new Watches(answers);
    }

    /** One expression's value at the stop, for the mouse over the code. */
    synchronized void evaluate(int id, String text) {
        if (vm == null || !suspended || thread == null) {
            answers.send("fail", id, vm == null ? "not-running" : "running");
            return;
        }
        report.evaluate(id, thread, text);
        answers.send("done", id);
    }

    /** The watched expressions; at a stop their values follow at once. */
    synchronized void watch(int id, List<String> fields) {
        watches.set(fields);
        if (vm != null && suspended && thread != null)
            report.watches(id, thread);
        answers.send("done", id);
    }

    void input(byte[] bytes) {
        input.add(bytes);
    }

    synchronized void stop() {
        if (process != null)
            process.destroyForcibly();
    }

    synchronized void end() {
        stop();
        discardLaunched();
        ProgramStart.discardEarly();
    }

    /** pause, frame, into, over, out, cursor, continue. */
    synchronized void command(String verb, int id, String source, int number) {
        if (vm == null) {
            answers.send("fail", id, "not-running");
            return;
        }
        if (verb.equals("pause")) {
            if (suspended) {
                answers.send("fail", id, "suspended");
                return;
            }
            vm.suspend();
            dropStepsAndCursor();
            lastId = id;
            answers.send("done", id);
            pauseStop();
            return;
        }
        if (!suspended) {
            answers.send("fail", id, "running");
            return;
        }
        switch (verb) {
        case "frame":
            if (number < 0 || number >= report.frameCount()) {
                answers.send("fail", id, "no-frame");
                return;
            }
            report.choose(id, thread, number);
            answers.send("done", id);
            return;
        case "into":
        case "over":
        case "out":
            if (thread == null) {
                answers.send("fail", id, "no-thread");
                return;
            }
            step(thread, verb.equals("into") ? StepRequest.STEP_INTO
                    : verb.equals("over") ? StepRequest.STEP_OVER : StepRequest.STEP_OUT);
            break;
        case "cursor": {
            List<Location> at = locations(source, number);
            if (at.isEmpty()) {
                answers.send("fail", id, "no-code");
                return;
            }
            for (Location l : at)
                cursorRequests.add(breakpoint(l));
            break;
        }
        case "continue":
            break;
        default:
            answers.send("fail", id, "bad-request");
            return;
        }
        if (!verb.equals("into") && !verb.equals("over") && !verb.equals("out") && watches.anyStops()
                && thread != null) {
            watches.baseline();
            List<Field> fields = watches.fields(vm, thread, report.top(thread), pupilClasses);
            if (fields != null) {
                for (Field f : fields) {
                    ModificationWatchpointRequest r = vm.eventRequestManager().createModificationWatchpointRequest(f);
                    r.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                    r.enable();
                    fieldRequests.add(r);
                }
            } else {
                // At full speed but line by line: after each line the watches are compared.
                watchedLines = 0;
                watchStep = step(thread, StepRequest.STEP_INTO);
            }
        }
        lastId = id;
        answers.send("done", id);
        resume();
    }

    private void resume() {
        suspended = false;
        report.forget();
        vm.resume();
    }

    private void dropStepsAndCursor() {
        EventRequestManager requests = vm.eventRequestManager();
        requests.deleteEventRequests(requests.stepRequests());
        requests.deleteEventRequests(cursorRequests);
        cursorRequests.clear();
    }

    private StepRequest step(ThreadReference t, int depth) {
        EventRequestManager requests = vm.eventRequestManager();
        requests.deleteEventRequests(requests.stepRequests());
        StepRequest r = requests.createStepRequest(t, StepRequest.STEP_LINE, depth);
        for (String pattern : LIBRARY)
            r.addClassExclusionFilter(pattern);
        r.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        r.enable();
        return r;
    }

    private BreakpointRequest breakpoint(Location l) {
        BreakpointRequest r = vm.eventRequestManager().createBreakpointRequest(l);
        r.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        r.enable();
        return r;
    }

    /** A stop mark on or off; kept for the runs to come, placed at once in a running one. */
    synchronized void mark(int id, boolean on, String source, int line) {
        String key = source + ":" + line;
        if (line < 1) {
            answers.send("fail", id, "bad-request");
            return;
        }
        Set<Integer> lines = marks.get(source);
        if (lines == null)
            marks.put(source, lines = new TreeSet<>());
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
        answers.send("done", id);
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

    // The JVM boots and connects while the editor still compiles the program. startWaiting:
    // the start request has come meanwhile, the pupil is waiting, no head start then.
    void launch(int id, String classPath, String main, String workDir, BooleanSupplier startWaiting) {
        synchronized (this) {
            if (vm != null) {
                answers.send("fail", id, "running");
                return;
            }
        }
        discardLaunched();
        ProgramJvm made = open(id, classPath, main, workDir);
        if (made == null)
            return;
        if (!startWaiting.getAsBoolean())
            made.warmUp();
        synchronized (this) {
            launched = made;
        }
        answers.send("done", id);
    }

    private synchronized void discardLaunched() {
        if (launched != null)
            launched.process.destroyForcibly();
        launched = null;
    }

    void start(int id, String classPath, String main, String workDir, String classDir) {
        ProgramJvm ready;
        synchronized (this) {
            if (vm != null) {
                answers.send("fail", id, "running");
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
        ProgramJvm program = ready;
        VirtualMachine machine = program.vm;
        Process started = program.process;
        synchronized (this) {
            vm = machine;
            process = started;
            lastId = id;
            suspended = false;
            mainClass = main;
            pupilClasses = ProgramJvm.classesIn(new File(classDir));
            report = new StopReport(machine, pupilClasses, answers, watches);
            watches.forget();
            watchedLines = -1;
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
        answers.send("done", id);
        // The one resume of the start's suspension (see handleEvents). The program's launcher
        // finds and loads the main class while our threads of the run start: its events wait
        // in the queue, its output in the pipes.
        machine.resume();
        Thread events = new Events(machine);
        Thread stdout = ProgramJvm.pump(started.getInputStream(), "out", id, answers);
        Thread stderr = ProgramJvm.pump(started.getErrorStream(), "err", id, answers);
        Thread feeder = program.feeder(input);
        events.start();
        feeder.start();
        new InputWatch(machine).start();
        new Exit(id, program, new Thread[] {stdout, stderr}, events, feeder).start();
    }

    // The run's threads are classes of their own, not lambdas: a lambda's first use links its
    // call site, some milliseconds of the first stop on a busy machine; the warm-up loads them.
    private final class Events extends Thread {
        private final VirtualMachine machine;

        Events(VirtualMachine machine) {
            super("events");
            this.machine = machine;
        }

        @Override
        public void run() {
            events(machine);
        }
    }

    private final class InputWatch extends Thread {
        private final VirtualMachine machine;

        InputWatch(VirtualMachine machine) {
            super("input-watch");
            setDaemon(true);
            this.machine = machine;
        }

        @Override
        public void run() {
            watchInput(machine);
        }
    }

    // Waits for the program's end: its output all answered, then "exit".
    private final class Exit extends Thread {
        private final int id;
        private final ProgramJvm program;
        private final Thread[] pumps;
        private final Thread events;
        private final Thread feeder;

        Exit(int id, ProgramJvm program, Thread[] pumps, Thread events, Thread feeder) {
            super("exit");
            this.id = id;
            this.program = program;
            this.pumps = pumps;
            this.events = events;
            this.feeder = feeder;
        }

        @Override
        public void run() {
            int code;
            try {
                code = program.process.waitFor();
                for (Thread pump : pumps)
                    pump.join();
                events.join(2000);
            } catch (InterruptedException e) {
                return;
            }
            synchronized (RunControl.this) {
                if (vm == program.vm) {
                    vm = null;
                    process = null;
                    suspended = false;
                    report.forget();
                    markRequests.clear();
                    cursorRequests.clear();
                }
                feeder.interrupt();
                answers.send("exit", id, String.valueOf(code));
            }
        }
    }

    // Starts the program's JVM held at its start and connected to us; null when it could not,
    // said as the failure of request id.
    private ProgramJvm open(int id, String classPath, String main, String workDir) {
        try {
            return ProgramJvm.connect(javaHome, classPath, main, workDir);
        } catch (IOException e) {
            answers.send("fail", id, "launch\t" + e.getMessage());
            return null;
        }
    }

    // While the program runs, looks every tenth of a second whether it waits for a line from
    // the pupil; a wait and its end are answered as "wait" (after the reading thread's frames)
    // and "runs" lines of the request that let the program go on.
    private void watchInput(VirtualMachine machine) {
        try {
            for (;;) {
                Thread.sleep(InputWait.PERIOD_MS);
                synchronized (this) {
                    if (machine != vm)
                        return;
                    if (suspended) {
                        inputWait.reset();
                        continue;
                    }
                    ThreadReference reader = inputWait.look(vm, input.isEmpty());
                    if (inputWait.began())
                        report.waiting(lastId, reader);
                    else if (inputWait.ended())
                        answers.send("runs", lastId);
                }
            }
        } catch (InterruptedException | com.sun.jdi.VMDisconnectedException e) {
            // the program ended
        }
    }

    private void events(VirtualMachine machine) {
        try {
            for (;;) {
                // A while at most, so that a set a watch's call took meanwhile is not left waiting.
                EventSet set = MethodCalls.next(machine, 50);
                if (set == null || MethodCalls.guarded(set))
                    continue;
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
        int detail = 0;
        for (Event e : set) {
            if (e instanceof VMDeathEvent || e instanceof VMDisconnectEvent || e instanceof MethodEntryEvent)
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
            } else if (e instanceof ModificationWatchpointEvent && reason == null) {
                // About to be written: compared once the line that writes it has run.
                step(((ModificationWatchpointEvent) e).thread(), StepRequest.STEP_OVER);
                afterWrite = true;
            } else if (e instanceof StepEvent && reason == null) {
                at = (LocatableEvent) e;
                Location l = at.location();
                if (!pupilClasses.contains(l.declaringType().name()) || l.lineNumber() < 0) {
                    // Landed outside the pupil's lines (a library frame after a pause, a
                    // synthetic method): go on until the pupil's code is reached.
                    step(at.thread(), pupilClasses.contains(l.declaringType().name()) ? StepRequest.STEP_OVER
                            : StepRequest.STEP_OUT);
                    at = null;
                } else if (afterWrite) {
                    afterWrite = false;
                    int changed = watches.changed(vm, at.thread(), report.top(at.thread()), pupilClasses);
                    if (changed >= 0) {
                        reason = "watch";
                        detail = changed;
                    } else {
                        vm.eventRequestManager().deleteEventRequests(vm.eventRequestManager().stepRequests());
                        at = null;
                    }
                } else if (watchedLines >= 0) {
                    int changed = watches.changed(vm, at.thread(), report.top(at.thread()), pupilClasses);
                    if (changed >= 0) {
                        reason = "watch";
                        detail = changed;
                    } else if (++watchedLines >= Watches.LINE_CAP) {
                        reason = "watch-cap";
                        detail = watchedLines;
                    } else {
                        // The step request stays and fires again at the next line; after a
                        // way out of the library it is made anew.
                        if (e.request() != watchStep)
                            watchStep = step(at.thread(), StepRequest.STEP_INTO);
                        at = null;
                    }
                } else {
                    reason = "step";
                }
            }
        }
        if (reason == null)
            return false;
        dropStepsAndCursor();
        if (startRequest != null) {
            vm.eventRequestManager().deleteEventRequest(startRequest);
            startRequest = null;
        }
        stopAt(at.thread(), reason, exception, detail);
        return true;
    }

    private void prepared(ReferenceType type) {
        for (Map.Entry<String, Set<Integer>> e : marks.entrySet())
            for (int line : e.getValue())
                for (Location l : locationsIn(type, e.getKey(), line)) {
                    String key = e.getKey() + ":" + line;
                    List<BreakpointRequest> made = markRequests.get(key);
                    if (made == null)
                        markRequests.put(key, made = new ArrayList<>());
                    made.add(breakpoint(l));
                }
        if (type.name().equals(mainClass) && startRequest == null) {
            Method entry = EntryPoint.of(type);
            // An entry inherited from the library has no line of the pupil's to stop at.
            if (entry != null && pupilClasses.contains(entry.declaringType().name()) && entry.location() != null
                    && entry.location().lineNumber() > 0) {
                startRequest = breakpoint(entry.location());
                report.entry(entry);
            }
        }
    }

    private void pauseStop() {
        ThreadReference chosen = null;
        int best = -1;
        for (ThreadReference t : vm.allThreads()) {
            int rank = report.top(t) < 0 ? 0
                    : t.name().equals("main") ? 3 : t.name().startsWith("AWT-EventQueue") ? 2 : 1;
            if (rank > best) {
                best = rank;
                chosen = t;
            }
        }
        stopAt(chosen, "pause", null, 0);
    }

    private void stopAt(ThreadReference t, String reason, ObjectReference exception, int detail) {
        suspended = true;
        inputWait.reset();
        watchedLines = -1;
        watchStep = null;
        afterWrite = false;
        vm.eventRequestManager().deleteEventRequests(fieldRequests);
        fieldRequests.clear();
        thread = t;
        report.stop(lastId, t, reason, exception, detail);
    }
}
