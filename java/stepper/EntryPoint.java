import com.sun.jdi.ClassType;
import com.sun.jdi.InterfaceType;
import com.sun.jdi.Method;
import com.sun.jdi.ReferenceType;
import java.util.ArrayList;
import java.util.List;

/**
 * The main method the launcher runs, chosen as Java 25's launcher chooses it: a
 * main(String[]) declared or inherited (a public one first, then any other that is not
 * private), and failing that a main() that is not private; static or not, the instance ones
 * on a new object of the class. On older Javas only a public static main(String[]) launches,
 * and the same choice finds it first.
 */
final class EntryPoint {
    private static final String WITH_ARGUMENTS = "([Ljava/lang/String;)V";
    private static final String WITHOUT = "()V";

    private EntryPoint() {}

    /** The chosen method of the launched class, or null when it has none. */
    static Method of(ReferenceType launched) {
        List<Method> withArguments = candidates(launched, WITH_ARGUMENTS);
        for (Method m : withArguments)
            if (m.isPublic())
                return m;
        if (!withArguments.isEmpty())
            return withArguments.get(0);
        List<Method> without = candidates(launched, WITHOUT);
        return without.isEmpty() ? null : without.get(0);
    }

    // The non-private, non-abstract mains of that signature, in the order the launcher's lookup
    // meets them: the class, its superclasses, then the default methods of its interfaces.
    private static List<Method> candidates(ReferenceType launched, String signature) {
        List<Method> found = new ArrayList<>();
        List<InterfaceType> interfaces = new ArrayList<>();
        for (ReferenceType t = launched; t != null;
                t = t instanceof ClassType ? ((ClassType) t).superclass() : null) {
            take(t, signature, found);
            if (t instanceof ClassType)
                interfaces.addAll(((ClassType) t).allInterfaces());
        }
        for (InterfaceType i : interfaces)
            take(i, signature, found);
        return found;
    }

    private static void take(ReferenceType type, String signature, List<Method> found) {
        // Declared here, not inherited: the walk up the hierarchy meets those in their place.
        for (Method m : type.methods())
            if (m.name().equals("main") && m.signature().equals(signature) && !m.isPrivate() && !m.isAbstract()
                    && !found.contains(m))
                found.add(m);
    }
}
