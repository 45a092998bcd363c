import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.ArrayReference;
import com.sun.jdi.BooleanValue;
import com.sun.jdi.ByteValue;
import com.sun.jdi.CharValue;
import com.sun.jdi.ClassType;
import com.sun.jdi.DoubleValue;
import com.sun.jdi.Field;
import com.sun.jdi.FloatValue;
import com.sun.jdi.IntegerValue;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.LocalVariable;
import com.sun.jdi.LongValue;
import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.PrimitiveValue;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.ShortValue;
import com.sun.jdi.StackFrame;
import com.sun.jdi.StringReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;

/**
 * Evaluates a watched expression in a frame of the suspended program: names (locals, fields of
 * this, statics of the pupil's classes and of the JDK's common ones), array elements and
 * length, fields, literals, arithmetic, comparisons, logic, ?:, string concatenation, casts of
 * numbers, and method calls run on the stopped thread, abandoned after a second.
 *
 * <p>Watching changes nothing: only calls known to read (ReadOnlyCalls) are made, and what
 * they call back of the pupil's is stopped at its entry (MethodCalls); any other call, an
 * assignment, ++ and -- are refused before anything runs.
 *
 * <p>A failure is said by its kind and arguments, the editor's words for them: syntax,
 * not-visible NAME, class NAME (a class, not a value), div-zero, null TEXT, index I LENGTH,
 * no-field NAME, no-method NAME, type, timeout, busy (an earlier call still runs), threw CLASS
 * MESSAGE, changes TEXT (a call or new that may change the program), assign, increment OP.
 */
final class Evaluator {
    static final long CALL_LIMIT_MS = 1000;
    // Classes a pupil names without their package: Math.max(a, b), Integer.MAX_VALUE.
    private static final List<String> JDK_PACKAGES = List.of("java.lang.", "java.util.");

    /** Why an expression has no value, for the editor to say. */
    static final class Failure extends Exception {
        private static final long serialVersionUID = 1L;
        final String[] said;

        Failure(String... said) {
            super(said[0]);
            this.said = said;
        }
    }

    private final VirtualMachine vm;
    private final ThreadReference thread;
    private final int depth; // of the frame in the thread's stack; -1: none
    private final Set<String> pupilClasses;
    private final MethodCalls calls;
    private StackFrame frame;
    private int frameOfCall = -1;

    Evaluator(VirtualMachine vm, ThreadReference thread, int depth, Set<String> pupilClasses, MethodCalls calls) {
        this.vm = vm;
        this.thread = thread;
        this.depth = depth;
        this.pupilClasses = pupilClasses;
        this.calls = calls;
    }

    // A call runs the thread, and its frames are then read anew.
    private StackFrame frame() {
        if (frameOfCall != calls.made) {
            frameOfCall = calls.made;
            try {
                frame = depth < 0 || thread == null ? null : thread.frame(depth);
            } catch (IncompatibleThreadStateException | IndexOutOfBoundsException e) {
                frame = null;
            }
        }
        return frame;
    }

    Value evaluate(String text) throws Failure {
        Expressions.Node tree;
        try {
            tree = Expressions.parse(text);
        } catch (Expressions.SyntaxError e) {
            throw new Failure(e.said);
        }
        try {
            return value(tree);
        } catch (com.sun.jdi.ObjectCollectedException e) {
            throw new Failure("type");
        }
    }

    private Value value(Expressions.Node n) throws Failure {
        switch (n.kind) {
        case LITERAL:
            return literal(n);
        case NAME:
            return name(n.text);
        case FIELD:
            return field(n);
        case INDEX:
            return element(n);
        case CALL:
            return call(n);
        case NEW:
            return made(n);
        case UNARY:
            return unary(n.text, value(n.part(0)));
        case CAST:
            return cast(n.text, value(n.part(0)));
        case CONDITIONAL:
            return truth(value(n.part(0))) ? value(n.part(1)) : value(n.part(2));
        default:
            return binary(n);
        }
    }

    private Value literal(Expressions.Node n) {
        Object v = n.literal;
        switch (n.text) {
        case "int":
            return vm.mirrorOf((Integer) v);
        case "long":
            return vm.mirrorOf((Long) v);
        case "double":
            return vm.mirrorOf((Double) v);
        case "float":
            return vm.mirrorOf((Float) v);
        case "char":
            return vm.mirrorOf((Character) v);
        case "boolean":
            return vm.mirrorOf((Boolean) v);
        case "String":
            return string((String) v);
        default:
            return null;
        }
    }

    private StringReference string(String s) {
        StringReference r = vm.mirrorOf(s);
        calls.keep(r);
        return r;
    }

    /** The field an expression is and nothing more ("count", "this.count", "Main.total"); else null. */
    Field fieldNamed(String text) {
        Expressions.Node n;
        try {
            n = Expressions.parse(text);
        } catch (Expressions.SyntaxError e) {
            return null;
        }
        StackFrame frame = frame();
        if (frame == null)
            return null;
        if (n.kind == Expressions.Node.Kind.NAME) {
            try {
                if (frame.visibleVariableByName(n.text) != null)
                    return null; // a local hides the field
            } catch (AbsentInformationException e) {
                return null;
            }
            return frame.location().declaringType().fieldByName(n.text);
        }
        if (n.kind != Expressions.Node.Kind.FIELD || n.part(0).kind != Expressions.Node.Kind.NAME)
            return null;
        if (n.part(0).text.equals("this"))
            return frame.thisObject() == null ? null : frame.thisObject().referenceType().fieldByName(n.text);
        ReferenceType t = namesClass(n.part(0)) ? type(n.part(0).text) : null;
        Field f = t == null ? null : t.fieldByName(n.text);
        return f != null && f.isStatic() ? f : null;
    }

    // A local, a field of this or of the frame's class, a static of another class of the
    // pupil's: in the order Java resolves a simple name.
    private Value name(String name) throws Failure {
        StackFrame frame = frame();
        if (frame == null)
            throw new Failure("not-visible", name);
        if (name.equals("this")) {
            ObjectReference self = frame.thisObject();
            if (self == null)
                throw new Failure("not-visible", name);
            return self;
        }
        try {
            LocalVariable local = frame.visibleVariableByName(name);
            if (local != null)
                return frame.getValue(local);
        } catch (AbsentInformationException e) {
            // compiled without -g: no local names
        }
        ObjectReference self = frame.thisObject();
        ReferenceType home = frame.location().declaringType();
        Field f = home.fieldByName(name);
        if (f != null)
            return f.isStatic() ? home.getValue(f) : self == null ? failNotVisible(name) : self.getValue(f);
        if (type(name) != null)
            throw new Failure("class", name);
        throw new Failure("not-visible", name);
    }

    private static Value failNotVisible(String name) throws Failure {
        throw new Failure("not-visible", name);
    }

    // A class named by its simple name: the pupil's, or one of java.lang and java.util.
    private ReferenceType type(String simple) {
        if (simple.contains("."))
            for (ReferenceType t : vm.classesByName(simple))
                if (t.isPrepared())
                    return t;
        for (String name : pupilClasses)
            if (ValueRows.simpleName(name).equals(simple) || name.equals(simple))
                for (ReferenceType t : vm.classesByName(name))
                    if (t.isPrepared())
                        return t;
        for (String p : JDK_PACKAGES)
            for (ReferenceType t : vm.classesByName(p + simple))
                if (t.isPrepared())
                    return t;
        return null;
    }

    // A name that is no variable may name a class: "Math" in "Math.max(a, b)".
    private boolean namesClass(Expressions.Node n) {
        if (n == null || n.kind != Expressions.Node.Kind.NAME)
            return false;
        try {
            name(n.text);
            return false;
        } catch (Failure e) {
            return type(n.text) != null;
        }
    }

    private Value field(Expressions.Node n) throws Failure {
        Expressions.Node target = n.part(0);
        if (namesClass(target)) {
            ReferenceType t = type(target.text);
            Field f = t.fieldByName(n.text);
            if (f == null || !f.isStatic())
                throw new Failure("no-field", n.text);
            return t.getValue(f);
        }
        Value of = value(target);
        if (of instanceof ArrayReference && n.text.equals("length"))
            return vm.mirrorOf(((ArrayReference) of).length());
        if (of == null)
            throw new Failure("null", text(target));
        if (!(of instanceof ObjectReference))
            throw new Failure("type");
        ObjectReference object = (ObjectReference) of;
        Field f = object.referenceType().fieldByName(n.text);
        if (f == null)
            throw new Failure("no-field", n.text);
        return f.isStatic() ? object.referenceType().getValue(f) : object.getValue(f);
    }

    private Value element(Expressions.Node n) throws Failure {
        Value of = value(n.part(0));
        Value at = value(n.part(1));
        if (of == null)
            throw new Failure("null", text(n.part(0)));
        if (!(of instanceof ArrayReference) || !integral(at))
            throw new Failure("type");
        ArrayReference array = (ArrayReference) of;
        long i = ((PrimitiveValue) at).longValue();
        if (i < 0 || i >= array.length())
            throw new Failure("index", String.valueOf(i), String.valueOf(array.length()));
        return array.getValue((int) i);
    }

    private Value call(Expressions.Node n) throws Failure {
        Expressions.Node target = n.part(0);
        List<Value> arguments = new ArrayList<>();
        for (int i = 1; i < n.parts.size(); ++i)
            arguments.add(value(n.part(i)));
        String written = text(n);
        if (target == null) {
            // The frame's own class: its static methods, or its instance ones on this. They
            // are the pupil's, and may change anything.
            ReferenceType home = frame() == null ? null : frame().location().declaringType();
            if (home == null)
                throw new Failure("no-method", n.text);
            method(home, n.text, arguments);
            throw new Failure("changes", written);
        }
        if (namesClass(target)) {
            ReferenceType t = type(target.text);
            Method m = method(t, n.text, arguments);
            if (!m.isStatic() || !(t instanceof ClassType))
                throw new Failure("no-method", n.text);
            if (!ReadOnlyCalls.staticAllowed(m))
                throw new Failure("changes", written);
            return calls.invoke(thread, (ClassType) t, null, m, arguments, written);
        }
        Value of = value(target);
        if (of == null)
            throw new Failure("null", text(target));
        if (!(of instanceof ObjectReference))
            throw new Failure("type");
        ObjectReference object = (ObjectReference) of;
        Method m = method(object.referenceType(), n.text, arguments);
        if (!ReadOnlyCalls.allowed(object, m))
            throw new Failure("changes", written);
        return calls.invoke(thread, null, object, m, arguments, written);
    }

    // new String(...), new StringBuilder(...), a boxed number: a value made, nothing else
    // touched. Any other class's constructor is the pupil's code or may be.
    private Value made(Expressions.Node n) throws Failure {
        String written = text(n);
        ReferenceType t = type(n.text);
        if (!ReadOnlyCalls.makes(t) || !(t instanceof ClassType))
            throw new Failure("changes", written);
        List<Value> arguments = new ArrayList<>();
        for (Expressions.Node a : n.parts)
            arguments.add(value(a));
        Method m = method(t, "<init>", arguments);
        if (m.argumentTypeNames().stream().anyMatch(name -> name.endsWith("[]")))
            throw new Failure("changes", written);
        return calls.invoke(thread, (ClassType) t, null, m, arguments, written);
    }

    // The method of that name whose parameters take these arguments, the closest fit first.
    private static Method method(ReferenceType type, String name, List<Value> arguments) throws Failure {
        Method best = null;
        int bestCost = Integer.MAX_VALUE;
        for (Method m : type.methodsByName(name)) {
            int cost = fit(m, arguments);
            if (cost >= 0 && cost < bestCost) {
                best = m;
                bestCost = cost;
            }
        }
        if (best == null)
            throw new Failure("no-method", name);
        return best;
    }

    // How well the arguments fit m's parameters: 0 exactly, more for each widening; -1 not.
    private static int fit(Method m, List<Value> arguments) {
        List<String> names = m.argumentTypeNames();
        if (names.size() != arguments.size())
            return -1;
        int cost = 0;
        for (int i = 0; i < names.size(); ++i) {
            String wanted = names.get(i);
            Value v = arguments.get(i);
            if (v == null) {
                if (PRIMITIVE_RANK.contains(wanted) || wanted.equals("boolean"))
                    return -1;
                cost += 1;
            } else if (v instanceof PrimitiveValue) {
                String has = v.type().name();
                if (has.equals(wanted))
                    continue;
                int from = PRIMITIVE_RANK.indexOf(has);
                int to = PRIMITIVE_RANK.indexOf(wanted);
                if (from < 0 || to < 0 || to < from || has.equals("char") && to <= PRIMITIVE_RANK.indexOf("short"))
                    return -1;
                cost += to - from;
            } else if (PRIMITIVE_RANK.contains(wanted) || wanted.equals("boolean")) {
                return -1; // an object for a number: the call would be refused
            } else {
                cost += wanted.equals(v.type().name()) ? 0 : wanted.equals("java.lang.Object") ? 3 : 2;
            }
        }
        return cost;
    }

    private static final List<String> PRIMITIVE_RANK = List.of("byte", "short", "char", "int", "long", "float",
            "double");

    // The pupil's text of an operand, for "«s» равно null".
    static String text(Expressions.Node n) {
        switch (n.kind) {
        case NAME:
            return n.text;
        case FIELD:
            return text(n.part(0)) + "." + n.text;
        case INDEX:
            return text(n.part(0)) + "[" + text(n.part(1)) + "]";
        case CALL: {
            StringBuilder b = new StringBuilder();
            if (n.part(0) != null)
                b.append(text(n.part(0))).append('.');
            b.append(n.text).append('(');
            for (int i = 1; i < n.parts.size(); ++i)
                b.append(i > 1 ? ", " : "").append(text(n.part(i)));
            return b.append(')').toString();
        }
        case NEW: {
            StringBuilder b = new StringBuilder("new ").append(n.text).append('(');
            for (int i = 0; i < n.parts.size(); ++i)
                b.append(i > 0 ? ", " : "").append(text(n.part(i)));
            return b.append(')').toString();
        }
        case LITERAL:
            return n.text.equals("String") ? "\"" + n.literal + "\"" : String.valueOf(n.literal);
        default:
            return "(…)";
        }
    }

    private static boolean integral(Value v) {
        return v instanceof IntegerValue || v instanceof LongValue || v instanceof ShortValue
                || v instanceof ByteValue || v instanceof CharValue;
    }

    private static boolean floating(Value v) {
        return v instanceof DoubleValue || v instanceof FloatValue;
    }

    private static boolean truth(Value v) throws Failure {
        if (!(v instanceof BooleanValue))
            throw new Failure("type");
        return ((BooleanValue) v).value();
    }

    private Value unary(String op, Value v) throws Failure {
        if (op.equals("!"))
            return vm.mirrorOf(!truth(v));
        if (!integral(v) && !floating(v))
            throw new Failure("type");
        PrimitiveValue p = (PrimitiveValue) v;
        switch (op) {
        case "~":
            if (floating(v))
                throw new Failure("type");
            return v instanceof LongValue ? vm.mirrorOf(~p.longValue()) : vm.mirrorOf(~p.intValue());
        case "+":
            return promoted(p);
        default:
            if (v instanceof DoubleValue)
                return vm.mirrorOf(-p.doubleValue());
            if (v instanceof FloatValue)
                return vm.mirrorOf(-p.floatValue());
            return v instanceof LongValue ? vm.mirrorOf(-p.longValue()) : vm.mirrorOf(-p.intValue());
        }
    }

    private Value promoted(PrimitiveValue p) {
        return p instanceof DoubleValue || p instanceof FloatValue || p instanceof LongValue ? p
                : vm.mirrorOf(p.intValue());
    }

    private Value cast(String type, Value v) throws Failure {
        if (type.equals("boolean")) {
            truth(v);
            return v;
        }
        if (!integral(v) && !floating(v)) {
            // A boxed number: (int) list.get(0).
            Value inner = v instanceof ObjectReference ? unboxed((ObjectReference) v) : null;
            if (inner == null)
                throw new Failure("type");
            v = inner;
        }
        return converted(vm, type, (PrimitiveValue) v);
    }

    /** A number as the primitive type named, as a cast or a widening makes it. */
    static Value converted(VirtualMachine vm, String type, PrimitiveValue p) {
        switch (type) {
        case "int":
            return vm.mirrorOf(p.intValue());
        case "long":
            return vm.mirrorOf(p.longValue());
        case "double":
            return vm.mirrorOf(p.doubleValue());
        case "float":
            return vm.mirrorOf(p.floatValue());
        case "char":
            return vm.mirrorOf(p.charValue());
        case "short":
            return vm.mirrorOf(p.shortValue());
        default:
            return vm.mirrorOf(p.byteValue());
        }
    }

    private static Value unboxed(ObjectReference object) {
        String name = object.referenceType().name();
        if (!name.startsWith("java.lang."))
            return null;
        Field f = object.referenceType().fieldByName("value");
        Value v = f == null ? null : object.getValue(f);
        return v instanceof PrimitiveValue ? v : null;
    }

    private Value binary(Expressions.Node n) throws Failure {
        String op = n.text;
        if (op.equals("&&"))
            return vm.mirrorOf(truth(value(n.part(0))) && truth(value(n.part(1))));
        if (op.equals("||"))
            return vm.mirrorOf(truth(value(n.part(0))) || truth(value(n.part(1))));
        Value a = value(n.part(0));
        Value b = value(n.part(1));
        if (op.equals("+") && (a instanceof StringReference || b instanceof StringReference))
            return string(shown(a, n.part(0)) + shown(b, n.part(1)));
        if (op.equals("==") || op.equals("!=")) {
            boolean same;
            if (a instanceof PrimitiveValue && b instanceof PrimitiveValue && !(a instanceof BooleanValue))
                same = compare(numbers(a), numbers(b)) == 0;
            else if (a instanceof BooleanValue && b instanceof BooleanValue)
                same = truth(a) == truth(b);
            else if ((a == null || a instanceof ObjectReference) && (b == null || b instanceof ObjectReference))
                same = a == null ? b == null : a.equals(b);
            else
                throw new Failure("type");
            return vm.mirrorOf(op.equals("==") == same);
        }
        if (a instanceof BooleanValue && b instanceof BooleanValue && "&|^".contains(op)) {
            boolean x = truth(a), y = truth(b);
            return vm.mirrorOf(op.equals("&") ? x & y : op.equals("|") ? x | y : x ^ y);
        }
        a = a instanceof ObjectReference ? unboxed((ObjectReference) a) : a;
        b = b instanceof ObjectReference ? unboxed((ObjectReference) b) : b;
        if (!(integral(a) || floating(a)) || !(integral(b) || floating(b)))
            throw new Failure("type");
        PrimitiveValue x = (PrimitiveValue) a;
        PrimitiveValue y = (PrimitiveValue) b;
        switch (op) {
        case "<":
            return vm.mirrorOf(compare(x, y) < 0);
        case ">":
            return vm.mirrorOf(compare(x, y) > 0);
        case "<=":
            return vm.mirrorOf(compare(x, y) <= 0);
        case ">=":
            return vm.mirrorOf(compare(x, y) >= 0);
        default:
            return arithmetic(op, x, y);
        }
    }

    private static PrimitiveValue numbers(Value v) {
        return (PrimitiveValue) v;
    }

    // NaN compares unequal to everything, as in Java.
    private static int compare(PrimitiveValue x, PrimitiveValue y) {
        if (floating(x) || floating(y)) {
            double a = x.doubleValue(), b = y.doubleValue();
            return a < b ? -1 : a > b ? 1 : a == b ? 0 : 2;
        }
        return Long.compare(x.longValue(), y.longValue());
    }

    private Value arithmetic(String op, PrimitiveValue x, PrimitiveValue y) throws Failure {
        boolean shift = op.startsWith("<<") || op.startsWith(">>");
        if (shift || "&|^".contains(op)) {
            if (!integral(x) || !integral(y))
                throw new Failure("type");
            boolean wide = x instanceof LongValue || (!shift && y instanceof LongValue);
            long a = x.longValue(), b = y.longValue();
            long r;
            switch (op) {
            case "<<":
                r = wide ? a << b : (int) a << b;
                break;
            case ">>":
                r = wide ? a >> b : (int) a >> b;
                break;
            case ">>>":
                r = wide ? a >>> b : (int) a >>> b;
                break;
            case "&":
                r = a & b;
                break;
            case "|":
                r = a | b;
                break;
            default:
                r = a ^ b;
            }
            return wide ? vm.mirrorOf(r) : vm.mirrorOf((int) r);
        }
        if (x instanceof DoubleValue || y instanceof DoubleValue) {
            double a = x.doubleValue(), b = y.doubleValue();
            return vm.mirrorOf(op.equals("+") ? a + b : op.equals("-") ? a - b : op.equals("*") ? a * b
                    : op.equals("/") ? a / b : a % b);
        }
        if (x instanceof FloatValue || y instanceof FloatValue) {
            float a = x.floatValue(), b = y.floatValue();
            return vm.mirrorOf(op.equals("+") ? a + b : op.equals("-") ? a - b : op.equals("*") ? a * b
                    : op.equals("/") ? a / b : a % b);
        }
        boolean wide = x instanceof LongValue || y instanceof LongValue;
        long a = x.longValue(), b = y.longValue();
        if ((op.equals("/") || op.equals("%")) && b == 0)
            throw new Failure("div-zero");
        if (wide)
            return vm.mirrorOf(op.equals("+") ? a + b : op.equals("-") ? a - b : op.equals("*") ? a * b
                    : op.equals("/") ? a / b : a % b);
        int i = (int) a, j = (int) b;
        return vm.mirrorOf(op.equals("+") ? i + j : op.equals("-") ? i - j : op.equals("*") ? i * j
                : op.equals("/") ? i / j : i % j);
    }

    // A value as string concatenation writes it: toString() run for the JDK's objects; the
    // pupil's own toString may do anything.
    private String shown(Value v, Expressions.Node operand) throws Failure {
        if (v == null)
            return "null";
        if (v instanceof StringReference)
            return ((StringReference) v).value();
        if (v instanceof CharValue)
            return String.valueOf(((CharValue) v).value());
        if (v instanceof PrimitiveValue)
            return v.toString();
        ObjectReference object = (ObjectReference) v;
        Method toString = method(object.referenceType(), "toString", List.of());
        String written = (operand.kind == Expressions.Node.Kind.BINARY ? "(" + text(operand) + ")"
                : text(operand)) + ".toString()";
        if (!ReadOnlyCalls.allowed(object, toString))
            throw new Failure("changes", written);
        Value s = calls.invoke(thread, null, object, toString, List.of(), written);
        return s instanceof StringReference ? ((StringReference) s).value() : "null";
    }
}
