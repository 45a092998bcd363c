import com.sun.jdi.Field;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ExecutorService;

/**
 * The expressions the pupil watches: evaluated in the innermost frame at every stop, each
 * answered as a "watch" line marked where its value changed since the last stop; those to stop
 * at when they change are compared after each line while the run goes on for them.
 */
final class Watches {
    // Lines of the pupil's code run for a watch that stops when it changes, before the run
    // stops anyway and says so: a loop that never changes it must not run on unseen forever.
    static final int LINE_CAP = 10000;

    private static final class Watch {
        final String text;
        final boolean stops;
        String shown;    // the value's text at the last stop, or null when it had none
        String before;   // at the stop before it: what the last stop's changed marks compare with
        String baseline; // the value when the run went on, for the stop when it changes
        boolean abandoned; // a call in it did not return: not run again in this run

        Watch(String text, boolean stops) {
            this.text = text;
            this.stops = stops;
        }
    }

    private final Answers answers;
    private final ExecutorService runner = MethodCalls.runner();
    private List<Watch> watches = new ArrayList<>();

    Watches(Answers answers) {
        this.answers = answers;
    }

    /** The new list, from fields "0 expression" / "1 expression" (1: stop when it changes). */
    void set(List<String> fields) {
        List<Watch> made = new ArrayList<>();
        for (String f : fields) {
            boolean stops = f.startsWith("1");
            String text = f.length() > 2 ? f.substring(2) : "";
            Watch w = new Watch(text, stops);
            // An expression kept from the old list keeps its last value, so a row added at a
            // stop does not mark the others changed.
            for (Watch old : watches)
                if (old.text.equals(text)) {
                    w.shown = old.shown;
                    w.before = old.before;
                }
            made.add(w);
        }
        watches = made;
    }

    /** A new run: nothing seen yet. */
    void forget() {
        for (Watch w : watches) {
            w.shown = w.before = w.baseline = null;
            w.abandoned = false;
        }
    }

    boolean anyStops() {
        for (Watch w : watches)
            if (w.stops)
                return true;
        return false;
    }

    /**
     * The fields the checked watches name, when each is a field and nothing else ("count",
     * "this.count", "Main.total"): the JVM can then say when one is written. Null otherwise.
     */
    List<Field> fields(VirtualMachine vm, ThreadReference thread, int depth, Set<String> pupilClasses) {
        if (!vm.canWatchFieldModification())
            return null;
        MethodCalls calls = new MethodCalls(vm, runner);
        Evaluator evaluator = new Evaluator(vm, thread, depth, pupilClasses, calls);
        List<Field> found = new ArrayList<>();
        for (Watch w : watches) {
            if (!w.stops)
                continue;
            Field f = evaluator.fieldNamed(w.text);
            if (f == null)
                return null;
            found.add(f);
        }
        return found;
    }

    /** The values now are what the stop when changed compares with. */
    void baseline() {
        for (Watch w : watches)
            w.baseline = w.shown;
    }

    /**
     * The "watch" lines in the frame at depth of the thread's stack: at a new stop (newStop), or
     * again at the same stop for a new list or another frame chosen. Changes are marked against
     * the stop before, in the innermost frame only (top); there the values are kept for the
     * next stop. True when a call ran the thread (its frames are then new).
     */
    boolean send(int id, VirtualMachine vm, ThreadReference thread, int depth, Set<String> pupilClasses,
            boolean newStop, boolean top) {
        MethodCalls calls = new MethodCalls(vm, runner);
        try {
            Evaluator evaluator = new Evaluator(vm, thread, depth, pupilClasses, calls);
            for (int i = 0; i < watches.size(); ++i) {
                Watch w = watches.get(i);
                String[] line;
                String now = null;
                if (newStop)
                    w.before = w.shown;
                try {
                    if (w.abandoned)
                        throw new Evaluator.Failure("timeout");
                    if (calls.broken())
                        throw new Evaluator.Failure("busy");
                    now = ValueRows.brief(evaluator.evaluate(w.text));
                    boolean changed = top && w.before != null && !w.before.equals(now);
                    line = new String[] {String.valueOf(i), changed ? "1" : "0", now};
                } catch (Evaluator.Failure f) {
                    w.abandoned |= f.said[0].equals("timeout");
                    line = new String[3 + f.said.length];
                    line[0] = String.valueOf(i);
                    line[1] = "0";
                    line[2] = "";
                    System.arraycopy(f.said, 0, line, 3, f.said.length);
                }
                if (top)
                    w.shown = now;
                answers.send("watch", id, line);
            }
            return calls.made > 0;
        } finally {
            calls.release();
        }
    }

    /**
     * After a line run for the watches that stop when they change: the index of the first
     * whose value differs from its baseline, or -1. A watch without a value then or now (out
     * of scope in a called method) has not changed.
     */
    int changed(VirtualMachine vm, ThreadReference thread, int depth, Set<String> pupilClasses) {
        MethodCalls calls = new MethodCalls(vm, runner);
        try {
            Evaluator evaluator = new Evaluator(vm, thread, depth, pupilClasses, calls);
            for (int i = 0; i < watches.size(); ++i) {
                Watch w = watches.get(i);
                if (!w.stops)
                    continue;
                String now;
                if (w.abandoned || calls.broken())
                    continue;
                try {
                    now = ValueRows.brief(evaluator.evaluate(w.text));
                } catch (Evaluator.Failure f) {
                    w.abandoned |= f.said[0].equals("timeout");
                    continue;
                }
                if (w.baseline == null) {
                    w.baseline = now;
                } else if (!w.baseline.equals(now)) {
                    // The stop's row then shows it changed, from the value it had before.
                    w.shown = w.baseline;
                    return i;
                }
            }
            return -1;
        } finally {
            calls.release();
        }
    }
}
