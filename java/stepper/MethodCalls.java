import com.sun.jdi.ClassNotLoadedException;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.InvalidTypeException;
import com.sun.jdi.InvocationException;
import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.PrimitiveType;
import com.sun.jdi.PrimitiveValue;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.StringReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Type;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.event.Event;
import com.sun.jdi.event.EventSet;
import com.sun.jdi.event.MethodEntryEvent;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.MethodEntryRequest;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * Method calls of one stop: on the stopped thread alone, with every debugging request off
 * meanwhile (a stop mark or the exception stop inside the call would suspend the program
 * within our own request), and abandoned after Evaluator.CALL_LIMIT_MS.
 *
 * <p>The calls are the JDK's that only read (ReadOnlyCalls), but they may call back into the
 * pupil's code: an element's toString, a key's equals or hashCode, a comparator. While a call
 * runs, a method entry request on its thread outside the library stops at the first method of
 * the pupil's it enters; an Error thrown into the thread there ends it before its first
 * instruction, and the call is refused as one that may change the program. The request's
 * events are taken by whichever thread removes them from the JVM's queue first: this one
 * while it waits for the call, or the run's event thread (guarded()).
 */
final class MethodCalls {
    private final VirtualMachine vm;
    private final ExecutorService runner;
    private final List<ObjectReference> kept = new ArrayList<>();
    private ObjectReference abandon; // thrown into a call that does not return, or that enters
                                     // the pupil's code
    private boolean entered;         // the call running entered the pupil's code
    private boolean broken;          // a call never returned even so: no more calls
    int made;                        // calls so far: the thread's frames are new after each

    /** A call never returned: the thread runs it still and shows nothing more. */
    boolean broken() {
        return broken;
    }

    MethodCalls(VirtualMachine vm, ExecutorService runner) {
        this.vm = vm;
        this.runner = runner;
    }

    /** Ends a runner of its own (one made for a single evaluation). */
    void shutdown() {
        runner.shutdown();
    }

    static ExecutorService runner() {
        return Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "watch-call");
            t.setDaemon(true);
            return t;
        });
    }

    // Strings we made stay until the stop is over, or the program could collect them
    // between two requests of ours.
    void keep(ObjectReference r) {
        try {
            r.disableCollection();
            kept.add(r);
        } catch (com.sun.jdi.ObjectCollectedException e) {
            // gone already; the next use says so
        }
    }

    void release() {
        for (ObjectReference r : kept)
            try {
                r.enableCollection();
            } catch (com.sun.jdi.ObjectCollectedException | com.sun.jdi.VMDisconnectedException e) {
                // nothing left to release
            }
        kept.clear();
    }

    /**
     * Calls m (a constructor: makes an object of type) on the stopped thread; written: the
     * pupil's text of the call, for the refusal when it enters the pupil's code.
     */
    Value invoke(ThreadReference thread, ClassType type, ObjectReference object, Method m, List<Value> arguments,
            String written) throws Evaluator.Failure {
        if (broken || thread == null)
            throw new Evaluator.Failure("timeout");
        List<Value> passed = new ArrayList<>();
        try {
            List<Type> wanted = m.argumentTypes();
            for (int i = 0; i < arguments.size(); ++i)
                passed.add(convert(arguments.get(i), wanted.get(i)));
        } catch (ClassNotLoadedException e) {
            passed = arguments;
        }
        List<Value> args = passed;
        if (abandon == null)
            abandon = made(thread);
        // Without the error to end it with, a call entering the pupil's code could not be held.
        if (abandon == null)
            throw new Evaluator.Failure("busy");
        List<com.sun.jdi.request.EventRequest> off = quiet();
        // A value's method with values for arguments (Math.max(a, b), s.charAt(i)) calls
        // nothing of anyone else's: no guard, which costs a few round trips and deoptimises.
        MethodEntryRequest guard = ReadOnlyCalls.closed(object, arguments) ? null : guard(thread);
        entered = false;
        ++made;
        Future<Value> done = runner.submit(() -> object != null
                ? object.invokeMethod(thread, m, args, ObjectReference.INVOKE_SINGLE_THREADED)
                : m.isConstructor() ? type.newInstance(thread, m, args, ObjectReference.INVOKE_SINGLE_THREADED)
                : type.invokeMethod(thread, m, args, ObjectReference.INVOKE_SINGLE_THREADED));
        try {
            Value v;
            try {
                v = wait(done, thread);
            } catch (Evaluator.Failure f) {
                if (entered)
                    throw new Evaluator.Failure("changes", written);
                throw f;
            }
            if (entered)
                throw new Evaluator.Failure("changes", written);
            if (v instanceof ObjectReference)
                keep((ObjectReference) v);
            return v;
        } finally {
            if (guard != null)
                vm.eventRequestManager().deleteEventRequest(guard);
            for (com.sun.jdi.request.EventRequest r : off)
                r.enable();
        }
    }

    // Stops the call's thread at the first method it enters outside the library.
    private MethodEntryRequest guard(ThreadReference thread) {
        MethodEntryRequest r = vm.eventRequestManager().createMethodEntryRequest();
        r.addThreadFilter(thread);
        for (String pattern : RunControl.LIBRARY)
            r.addClassExclusionFilter(pattern);
        r.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
        r.putProperty(MethodCalls.class, this);
        r.enable();
        return r;
    }

    /**
     * Whether the set is a call's entry into the pupil's code; it is then handled: the call's
     * thread is thrown the error that ends the call where it stands and goes on.
     */
    static boolean guarded(EventSet set) {
        boolean guard = false;
        for (Event e : set) {
            if (!(e instanceof MethodEntryEvent))
                return false;
            Object owner = e.request() == null ? null : e.request().getProperty(MethodCalls.class);
            if (!(owner instanceof MethodCalls))
                return false;
            MethodCalls calls = (MethodCalls) owner;
            calls.entered = true;
            try {
                ((MethodEntryEvent) e).thread().stop(calls.abandon);
            } catch (InvalidTypeException | com.sun.jdi.ObjectCollectedException ignored) {
                // the call then runs on to its end or its time limit
            }
            guard = true;
        }
        if (guard)
            set.resume();
        return guard;
    }

    // The call's value within the limit; meanwhile the guard's events are taken here, as the
    // run's event thread may be the one waiting.
    private Value untilDone(Future<Value> done) throws InterruptedException, ExecutionException, TimeoutException {
        long end = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(Evaluator.CALL_LIMIT_MS);
        for (;;) {
            try {
                return done.get(1, TimeUnit.MILLISECONDS);
            } catch (TimeoutException e) {
                if (System.nanoTime() > end)
                    throw e;
            }
            EventSet set = vm.eventQueue().remove(1);
            if (set != null && !guarded(set))
                LEFT.add(set); // queued before the call: the run's event thread takes it
        }
    }

    // Event sets this thread took from the queue that are not the guard's, for the run's event
    // thread to handle in their turn.
    private static final java.util.concurrent.ConcurrentLinkedQueue<EventSet> LEFT =
            new java.util.concurrent.ConcurrentLinkedQueue<>();

    /** The next event set of vm: one a call's wait took first, else the queue's within the time. */
    static EventSet next(VirtualMachine vm, long timeoutMs) throws InterruptedException {
        for (EventSet left; (left = LEFT.poll()) != null;)
            if (left.virtualMachine() == vm)
                return left;
        return vm.eventQueue().remove(timeoutMs);
    }

    private Value wait(Future<Value> done, ThreadReference thread) throws Evaluator.Failure {
        try {
            try {
                return untilDone(done);
            } catch (TimeoutException e) {
                // The call runs on: an error thrown into it ends it where the JVM lets it
                // (a call that sleeps or waits); a busy loop inside the debugger's call is
                // not interrupted by the JVM, and the thread stays in it.
                // Method entry events put the thread into the interpreter, where the error is
                // seen at once (compiled code of the library may not look for it for long).
                MethodEntryRequest slow = guard(thread);
                try {
                    thread.interrupt();
                    if (abandon != null)
                        thread.stop(abandon);
                    untilDone(done);
                } catch (TimeoutException | InvalidTypeException | ExecutionException late) {
                    broken = late instanceof TimeoutException;
                } finally {
                    vm.eventRequestManager().deleteEventRequest(slow);
                }
                throw new Evaluator.Failure("timeout");
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new Evaluator.Failure("timeout");
        } catch (ExecutionException e) {
            if (e.getCause() instanceof InvocationException) {
                ObjectReference thrown = ((InvocationException) e.getCause()).exception();
                Field f = null;
                for (ReferenceType t = thrown.referenceType(); t != null && f == null;
                        t = t instanceof ClassType ? ((ClassType) t).superclass() : null)
                    f = t.fieldByName("detailMessage");
                Value message = f == null ? null : thrown.getValue(f);
                throw new Evaluator.Failure("threw", thrown.referenceType().name(),
                        message instanceof StringReference ? ((StringReference) message).value() : "");
            }
            throw new Evaluator.Failure("type");
        }
    }

    // An Error made once per stop that calls, ready to end a call that does not return.
    private ObjectReference made(ThreadReference thread) {
        for (ReferenceType t : vm.classesByName("java.lang.Error")) {
            ClassType error = (ClassType) t;
            Method make = error.concreteMethodByName("<init>", "()V");
            try {
                ObjectReference e = error.newInstance(thread, make, List.of(), ObjectReference.INVOKE_SINGLE_THREADED);
                keep(e);
                return e;
            } catch (Exception e) {
                return null;
            }
        }
        return null;
    }

    // Every enabled request off for the call; the list to turn back on.
    private List<com.sun.jdi.request.EventRequest> quiet() {
        List<com.sun.jdi.request.EventRequest> off = new ArrayList<>();
        com.sun.jdi.request.EventRequestManager m = vm.eventRequestManager();
        List<com.sun.jdi.request.EventRequest> all = new ArrayList<>();
        all.addAll(m.breakpointRequests());
        all.addAll(m.exceptionRequests());
        all.addAll(m.classPrepareRequests());
        all.addAll(m.stepRequests());
        all.addAll(m.modificationWatchpointRequests());
        for (com.sun.jdi.request.EventRequest r : all)
            if (r.isEnabled()) {
                r.disable();
                off.add(r);
            }
        return off;
    }

    // A primitive argument widened to the parameter's type (fact(3) for a long n).
    private Value convert(Value v, Type wanted) {
        if (!(v instanceof PrimitiveValue) || !(wanted instanceof PrimitiveType) || v.type().equals(wanted))
            return v;
        return Evaluator.converted(vm, wanted.name(), (PrimitiveValue) v);
    }
}
