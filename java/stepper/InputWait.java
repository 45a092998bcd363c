import com.sun.jdi.Field;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.IntegerValue;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ObjectCollectedException;
import com.sun.jdi.StackFrame;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import java.util.List;

/**
 * Whether the running program waits for the pupil to type a line: a thread of it blocked in
 * the JVM's native read of standard input (file descriptor 0) while nothing typed is still on
 * its way. Seen twice in a row before it counts, so a read that finds its line at once is not
 * taken for a wait; and missed twice before it ends, so a read of part of a line that reads
 * on at once is still the same wait.
 */
final class InputWait {
    static final long PERIOD_MS = 100;
    // How deep below the native read the stream's own frame may lie (FileInputStream.read
    // calls readBytes; newer JDKs put a frame or two between them).
    private static final int DEPTH = 4;

    private int seen;
    private int missed;
    private boolean said;
    private boolean began;
    private boolean ended;

    /** The program stopped, or a new run: no wait is current. */
    void reset() {
        seen = missed = 0;
        said = false;
        began = ended = false;
    }

    /** The reading thread, or null; began()/ended() then tell whether that changed. */
    ThreadReference look(VirtualMachine vm, boolean nothingTyped) {
        ThreadReference reader = nothingTyped ? reader(vm) : null;
        seen = reader == null ? 0 : seen + 1;
        missed = reader == null ? missed + 1 : 0;
        boolean waiting = said ? missed < 2 : seen >= 2;
        began = waiting && !said;
        ended = !waiting && said;
        said = waiting;
        return reader;
    }

    boolean began() {
        return began;
    }

    boolean ended() {
        return ended;
    }

    private static ThreadReference reader(VirtualMachine vm) {
        for (ThreadReference t : vm.allThreads()) {
            // Only a running thread can sit in a read; a parked or sleeping one cannot.
            if (t.status() != ThreadReference.THREAD_STATUS_RUNNING)
                continue;
            t.suspend();
            try {
                if (readsStandardInput(t.frames(0, Math.min(DEPTH, t.frameCount()))))
                    return t;
            } catch (IncompatibleThreadStateException | ObjectCollectedException e) {
                // the thread ended meanwhile
            } finally {
                t.resume();
            }
        }
        return null;
    }

    private static boolean readsStandardInput(List<StackFrame> top) {
        if (top.isEmpty() || !top.get(0).location().method().isNative())
            return false;
        for (StackFrame f : top) {
            if (!f.location().declaringType().name().equals("java.io.FileInputStream"))
                continue;
            // A native frame may not show its object: the read that called it does.
            ObjectReference stream = f.thisObject();
            if (stream == null)
                continue;
            Value fd = fieldOf(stream, "fd");
            Value number = fd instanceof ObjectReference ? fieldOf((ObjectReference) fd, "fd") : null;
            return number instanceof IntegerValue && ((IntegerValue) number).value() == 0;
        }
        return false;
    }

    private static Value fieldOf(ObjectReference object, String name) {
        Field f = object.referenceType().fieldByName(name);
        return f == null ? null : object.getValue(f);
    }
}
