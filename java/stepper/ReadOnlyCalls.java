import com.sun.jdi.BooleanValue;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.InterfaceType;
import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.Value;
import java.util.List;
import java.util.Set;

/**
 * The calls a watched expression may make: only those known to change nothing in the program.
 * Static methods of String, Math, StrictMath, Objects, Character and the wrapper classes (but
 * Math.random, which moves the program's random numbers on), Arrays.toString/deepToString; any
 * method of an immutable JDK value (String, the wrappers); the reading methods of
 * StringBuilder/StringBuffer and of the JDK's collections and maps; toString, equals and
 * hashCode of any JDK object. The receiver is judged by its class at run time, so a pupil's
 * subclass or own implementation of List (whose size() may do anything) is refused; a method
 * with an array parameter may write into the array and is refused too. What such a method
 * calls back (an element's toString, a key's equals) is guarded while it runs (MethodCalls).
 */
final class ReadOnlyCalls {
    private static final Set<String> VALUES = Set.of("java.lang.String", "java.lang.Integer", "java.lang.Long",
            "java.lang.Short", "java.lang.Byte", "java.lang.Double", "java.lang.Float", "java.lang.Boolean",
            "java.lang.Character");
    private static final Set<String> STATIC_HOMES = Set.of("java.lang.String", "java.lang.Math",
            "java.lang.StrictMath", "java.util.Objects", "java.lang.Integer", "java.lang.Long", "java.lang.Short",
            "java.lang.Byte", "java.lang.Double", "java.lang.Float", "java.lang.Boolean", "java.lang.Character");
    private static final Set<String> OBJECT_READS = Set.of("toString", "equals", "hashCode");
    private static final Set<String> BUILDER_READS = Set.of("length", "charAt", "toString", "indexOf",
            "lastIndexOf", "substring", "isEmpty", "codePointAt", "compareTo");
    private static final Set<String> COLLECTION_READS = Set.of("size", "get", "isEmpty", "contains",
            "containsKey", "containsValue", "containsAll", "getOrDefault", "peek", "peekFirst", "peekLast",
            "element", "getFirst", "getLast", "first", "last", "indexOf", "lastIndexOf", "firstKey", "lastKey",
            "floor", "ceiling", "lower", "higher", "floorKey", "ceilingKey", "lowerKey", "higherKey");
    // Classes that may be made by "new" in a watch: values, nothing of the program's touched.
    private static final Set<String> MADE = Set.of("java.lang.String", "java.lang.StringBuilder",
            "java.lang.Integer", "java.lang.Long", "java.lang.Short", "java.lang.Byte", "java.lang.Double",
            "java.lang.Float", "java.lang.Boolean", "java.lang.Character");

    private ReadOnlyCalls() {}

    /**
     * Whether a call on receiver (null: a static method) with these arguments can call nothing
     * but the JDK's own code: the receiver and every argument a primitive, null or an
     * immutable value of the JDK.
     */
    static boolean closed(ObjectReference receiver, List<Value> arguments) {
        if (receiver != null && !VALUES.contains(receiver.referenceType().name()))
            return false;
        for (Value v : arguments)
            if (v instanceof ObjectReference && !VALUES.contains(((ObjectReference) v).referenceType().name()))
                return false;
        return true;
    }

    static boolean jdk(ReferenceType type) {
        return type.name().startsWith("java.");
    }

    /** Whether "new" of this class is a value made and nothing more. */
    static boolean makes(ReferenceType type) {
        return type != null && MADE.contains(type.name());
    }

    /** A static method m called on the class named. */
    static boolean staticAllowed(Method m) {
        String home = m.declaringType().name();
        if (home.equals("java.util.Arrays"))
            return m.name().equals("toString") || m.name().equals("deepToString");
        return STATIC_HOMES.contains(home) && !m.name().equals("random") && !writesArray(m);
    }

    /** An instance method m called on receiver, whose class at run time decides. */
    static boolean allowed(ObjectReference receiver, Method m) {
        ReferenceType type = receiver.referenceType();
        if (!jdk(type) || !jdk(m.declaringType()) || m.isStatic() || writesArray(m))
            return false;
        String name = m.name();
        if (VALUES.contains(type.name()) || OBJECT_READS.contains(name))
            return true;
        if (type.name().equals("java.lang.StringBuilder") || type.name().equals("java.lang.StringBuffer"))
            return BUILDER_READS.contains(name);
        if (!(type instanceof ClassType) || !COLLECTION_READS.contains(name))
            return false;
        ClassType c = (ClassType) type;
        if (!is(c, "java.util.Collection") && !is(c, "java.util.Map"))
            return false;
        // A LinkedHashMap kept in access order moves the entry it gives to the end.
        return !(is(c, "java.util.LinkedHashMap") && (name.equals("get") || name.equals("getOrDefault"))
                && accessOrdered(receiver, c));
    }

    private static boolean writesArray(Method m) {
        for (String t : m.argumentTypeNames())
            if (t.endsWith("[]"))
                return true;
        return false;
    }

    private static boolean is(ClassType type, String name) {
        for (ClassType t = type; t != null; t = t.superclass())
            if (t.name().equals(name))
                return true;
        List<InterfaceType> all = type.allInterfaces();
        for (InterfaceType t : all)
            if (t.name().equals(name))
                return true;
        return false;
    }

    private static boolean accessOrdered(ObjectReference map, ClassType type) {
        for (ClassType t = type; t != null; t = t.superclass()) {
            Field f = t.fieldByName("accessOrder");
            if (f != null) {
                Value v = map.getValue(f);
                return !(v instanceof BooleanValue) || ((BooleanValue) v).value();
            }
        }
        return true;
    }
}
