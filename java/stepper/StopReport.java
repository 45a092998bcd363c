import com.sun.jdi.AbsentInformationException;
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
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;

/**
 * What one stop of a run shows: the pupil's frames of the stopped thread, the rows of a
 * frame's variables marked where they changed since the last stop, and the "stop" line. The
 * frame the pupil chose in the call stack is the one the watches and the values under the
 * mouse are evaluated in, until the program goes on.
 */
final class StopReport {
    private final VirtualMachine vm;
    private final Set<String> pupilClasses;
    private final Answers answers;
    private List<StackFrame> frames = List.of();
    private List<Integer> depths = List.of(); // of each of frames in the thread's stack
    private int shown;                        // the index in frames shown
    private final Map<String, String> lastValues = new HashMap<>();
    private Method entry;

    private final Watches watches;

    StopReport(VirtualMachine vm, Set<String> pupilClasses, Answers answers, Watches watches) {
        this.vm = vm;
        this.pupilClasses = pupilClasses;
        this.answers = answers;
        this.watches = watches;
    }

    /** Where in t's stack the innermost frame of the pupil's lies, where watches are evaluated; -1: none. */
    int top(ThreadReference t) {
        try {
            List<StackFrame> all = t.frames();
            for (int i = 0; i < all.size(); ++i)
                if (pupilClasses.contains(all.get(i).location().declaringType().name()))
                    return i;
        } catch (IncompatibleThreadStateException e) {
            // not suspended: no frames
        }
        return -1;
    }

    // Where in t's stack the frame shown lies.
    private int shownDepth(ThreadReference t) {
        return shown < depths.size() ? depths.get(shown) : top(t);
    }

    /** One expression's value at the stop, a "watch" line of index 0: the value under the mouse. */
    void evaluate(int id, ThreadReference t, String text) {
        MethodCalls calls = new MethodCalls(vm, MethodCalls.runner());
        try {
            String[] line;
            try {
                Value v = new Evaluator(vm, t, shownDepth(t), pupilClasses, calls).evaluate(text);
                line = new String[] {"0", "0", ValueRows.brief(v)};
            } catch (Evaluator.Failure f) {
                line = new String[3 + f.said.length];
                line[0] = "0";
                line[1] = "0";
                line[2] = "";
                System.arraycopy(f.said, 0, line, 3, f.said.length);
            }
            answers.send("watch", id, line);
        } finally {
            calls.release();
            calls.shutdown();
        }
        if (calls.made > 0)
            readFrames(t);
    }

    /** The watch lines of the stop and frame shown, as a request's answer. */
    void watches(int id, ThreadReference t) {
        if (watches.send(id, vm, t, shownDepth(t), pupilClasses, false, shown == 0))
            readFrames(t);
    }

    /** Frame index chosen in the call stack: its variables and the watches evaluated in it. */
    void choose(int id, ThreadReference t, int index) {
        shown = index;
        variables(id, index, false);
        watches(id, t);
    }

    int frameCount() {
        return frames.size();
    }

    /** The program goes on: its frames are no longer valid. */
    void forget() {
        frames = List.of();
        depths = List.of();
        shown = 0;
    }

    // The pupil's frames of t and where each lies in its stack.
    private void readFrames(ThreadReference t) {
        List<StackFrame> mine = new ArrayList<>();
        List<Integer> at = new ArrayList<>();
        try {
            List<StackFrame> all = t == null ? List.of() : t.frames();
            for (int i = 0; i < all.size(); ++i)
                if (pupilClasses.contains(all.get(i).location().declaringType().name())) {
                    mine.add(all.get(i));
                    at.add(i);
                }
        } catch (IncompatibleThreadStateException e) {
            // a thread not suspended has no frames to show
        }
        frames = mine;
        depths = at;
    }

    /** The stop block of thread t for request id, the shown frame's variables remembered. */
    void stop(int id, ThreadReference t, String reason, ObjectReference exception, int detail) {
        shown = 0;
        readFrames(t);
        sendFrames(id);
        if (!frames.isEmpty())
            variables(id, 0, true);
        if (t != null && watches.send(id, vm, t, shownDepth(t), pupilClasses, true, true))
            readFrames(t);
        Location top = frames.isEmpty() ? null : frames.get(0).location();
        String type = "";
        String message = "";
        if (exception != null) {
            type = exception.referenceType().name();
            Value m = field(exception, "detailMessage");
            message = m instanceof StringReference ? ((StringReference) m).value() : "";
        }
        answers.send("stop", id, reason, top == null ? "0" : String.valueOf(top.lineNumber()),
                top == null ? "" : sourceOf(top), String.valueOf(detail), type, message);
    }

    private void sendFrames(int id) {
        for (int i = 0; i < frames.size(); ++i) {
            Location l = frames.get(i).location();
            answers.send("frame", id, String.valueOf(i), call(frames.get(i)), String.valueOf(l.lineNumber()),
                    sourceOf(l));
        }
    }

    /**
     * The program waits for a line from the pupil in thread t: its frames of the pupil's and
     * the innermost one's variables as they are at the read, then "wait" with its line (the
     * pupil's line that reads). The watches are not evaluated: no call can be made in a thread
     * held inside a read.
     */
    void waiting(int id, ThreadReference t) {
        Location at = null;
        t.suspend();
        try {
            readFrames(t);
            sendFrames(id);
            if (!frames.isEmpty()) {
                at = frames.get(0).location();
                variables(id, 0, false);
            }
        } finally {
            forget();
            t.resume();
        }
        answers.send("wait", id, at == null ? "0" : String.valueOf(at.lineNumber()), at == null ? "" : sourceOf(at));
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

    static String sourceOf(Location l) {
        try {
            return l.sourceName();
        } catch (AbsentInformationException e) {
            return "";
        }
    }

    /** The method the launcher runs: named "main" on the call stack, static or not. */
    void entry(Method method) {
        entry = method;
    }

    private String call(StackFrame frame) {
        return call(frame, entry);
    }

    // "main", "fact(n = 3)", a constructor by its class's name.
    static String call(StackFrame frame, Method entry) {
        Method m = frame.location().method();
        String name = m.isConstructor() ? ValueRows.simpleName(m.declaringType().name()) : m.name();
        if (name.equals("main") && (m.isStatic() || m.equals(entry)))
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

    /** The "var"/"more" lines of frame index; remember: compare the next stop with these. */
    void variables(int id, int index, boolean remember) {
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
                    answers.send("more", id, String.valueOf(index), section, String.valueOf(r.depth),
                            String.valueOf(r.more));
                    continue;
                }
                String key = (section.equals("static") ? "" : frameKey) + "\n" + section + "\n" + r.name;
                String shown = r.value + "\n" + r.size;
                String before = lastValues.get(key);
                values.put(key, shown);
                r.changed = before != null && !before.equals(shown);
                answers.send("var", id, String.valueOf(index), section, String.valueOf(r.depth),
                        r.changed ? "1" : "0", r.name, r.value, String.valueOf(r.size));
            }
        }
        if (remember) {
            // Frames not shown at this stop keep their old values, so returning to a caller
            // marks what its callee changed there.
            lastValues.putAll(values);
        }
    }
}
