import com.sun.source.tree.BlockTree;
import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.Tree;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreeScanner;
import com.sun.tools.javac.tree.JCTree;

/**
 * Empties, between parsing and attribution, the bodies of the methods away from the place a
 * members request asks about. What may be written at a place comes from the declarations
 * around it (fields, the methods' signatures, classes) and from its own method's statements
 * before it, never from another method's statements; yet attributing those is most of what
 * javac spends on a pupil's program once its classes are read (some 5 of 7 ms for 300 lines).
 * A body that declares a class, anonymous or local, is kept: javac numbers such classes in
 * the order it attributes them, and the numbers are part of the binary names an answer gives.
 * Constructors are kept whole, their "super(...)" with them.
 */
final class OtherBodies {
    private OtherBodies() {
    }

    static void drop(CompilationUnitTree unit, SourcePositions positions, long place) {
        new TreeScanner<Void, Void>() {
            @Override
            public Void visitMethod(MethodTree method, Void unused) {
                BlockTree body = method.getBody();
                if (body == null || method.getReturnType() == null)
                    return super.visitMethod(method, unused);
                long start = positions.getStartPosition(unit, body);
                long end = positions.getEndPosition(unit, body);
                if (start < 0 || end < 0 || start <= place && place <= end || declaresClass(body))
                    return super.visitMethod(method, unused);
                ((JCTree.JCBlock) body).stats = com.sun.tools.javac.util.List.nil();
                return null;
            }
        }.scan(unit, null);
    }

    private static boolean declaresClass(Tree body) {
        boolean[] found = {false};
        new TreeScanner<Void, Void>() {
            @Override
            public Void visitClass(ClassTree node, Void unused) {
                found[0] = true;
                return null;
            }
        }.scan(body, null);
        return found[0];
    }
}
