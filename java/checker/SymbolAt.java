import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.MemberReferenceTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.NewClassTree;
import com.sun.source.tree.Tree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.Trees;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.Modifier;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.util.Elements;
import javax.lang.model.util.Types;

/**
 * What the name at a place of the text means, from javac's attributed trees: the class, method,
 * constructor, field or variable, with its declaring class's binary name and its parameter
 * types, so the editor can show that member's page of its reference. A text with errors
 * elsewhere is attributed all the same; a name javac could not resolve has no symbol.
 */
final class SymbolAt {
    private static final Pattern QUALIFIED = Pattern.compile("\\b(?:[a-z_$][\\w$]*\\.)+([A-Z][\\w$]*)");

    /** "class", "method", "constructor", "field", "variable"; null when there is no symbol. */
    String kind;
    String owner = "";
    String name = "";
    final List<String> params = new ArrayList<>();
    String signature = "";

    private final Trees trees;
    private final CompilationUnitTree unit;
    private final SourcePositions positions;
    private final String text;

    private SymbolAt(Trees trees, CompilationUnitTree unit, String text) {
        this.trees = trees;
        this.unit = unit;
        this.positions = trees.getSourcePositions();
        this.text = text;
    }

    /** The symbol whose name holds the char position at (its letters, or just after them). */
    static SymbolAt find(Trees trees, Elements elements, Types types, CompilationUnitTree unit, String text,
            int at) {
        SymbolAt found = new SymbolAt(trees, unit, text);
        int[] word = wordAt(text, at);
        if (word != null) {
            Element e = found.elementAt(word);
            if (e != null)
                found.describe(e, elements, types);
        }
        return found;
    }

    private static int[] wordAt(String text, int at) {
        int start = Math.max(0, Math.min(at, text.length())), end = start;
        while (start > 0 && Character.isJavaIdentifierPart(text.charAt(start - 1)))
            --start;
        while (end < text.length() && Character.isJavaIdentifierPart(text.charAt(end)))
            ++end;
        if (start == end || !Character.isJavaIdentifierStart(text.charAt(start)))
            return null;
        return new int[] {start, end};
    }

    /** The element of the innermost tree that stands on the word and is named by it. */
    private Element elementAt(int[] word) {
        String name = text.substring(word[0], word[1]);
        Element[] found = {null};
        new TreePathScanner<Void, Void>() {
            @Override
            public Void scan(Tree tree, Void unused) {
                if (tree == null)
                    return null;
                long start = positions.getStartPosition(unit, tree);
                long end = positions.getEndPosition(unit, tree);
                if (tree.getKind() == Tree.Kind.CLASS && end < 0)
                    end = Long.MAX_VALUE; // the implicit class of a compact source file
                if (start <= word[0] && word[1] <= end) {
                    TreePath path = new TreePath(getCurrentPath(), tree);
                    if (names(tree, start, end, name, word)) {
                        Element e = trees.getElement(path);
                        // "new Scanner(...)": the class's name there means its constructor.
                        Tree parent = getCurrentPath() == null ? null : getCurrentPath().getLeaf();
                        if (parent instanceof NewClassTree && ((NewClassTree) parent).getIdentifier() == tree) {
                            Element constructor = trees.getElement(getCurrentPath());
                            if (constructor != null)
                                e = constructor;
                        }
                        if (e != null)
                            found[0] = e;
                    }
                    super.scan(tree, unused);
                }
                return null;
            }
        }.scan(new TreePath(unit), null);
        return found[0];
    }

    /** Whether the tree's own name is the word at its place. */
    private boolean names(Tree tree, long start, long end, String name, int[] word) {
        switch (tree.getKind()) {
        case IDENTIFIER:
            return start == word[0] && ((IdentifierTree) tree).getName().contentEquals(name);
        case MEMBER_SELECT:
            return end == word[1] && ((MemberSelectTree) tree).getIdentifier().contentEquals(name);
        case MEMBER_REFERENCE:
            return end == word[1] && ((MemberReferenceTree) tree).getName().contentEquals(name);
        case VARIABLE:
            return ((VariableTree) tree).getName().contentEquals(name) && declares(tree, word);
        case METHOD:
            return ((MethodTree) tree).getName().contentEquals(name) && declares(tree, word);
        default:
            return tree instanceof ClassTree && ((ClassTree) tree).getSimpleName().contentEquals(name)
                    && declares(tree, word);
        }
    }

    /** A declaration's name comes before its body: the word stands before the first "{", "=" or "(". */
    private boolean declares(Tree tree, int[] word) {
        long start = positions.getStartPosition(unit, tree);
        for (int i = (int) Math.max(0, start); i < word[0]; ++i)
            if ("{=(".indexOf(text.charAt(i)) >= 0)
                return false;
        return true;
    }

    private void describe(Element e, Elements elements, Types types) {
        ElementKind k = e.getKind();
        if (e.asType() != null && e.asType().getKind() == javax.lang.model.type.TypeKind.ERROR)
            return; // a name javac could not resolve
        name = e.getSimpleName().toString();
        if (k.isClass() || k.isInterface()) {
            kind = "class";
            owner = elements.getBinaryName((TypeElement) e).toString();
            name = "";
            signature = (k.isInterface() ? "interface " : k == ElementKind.ENUM ? "enum " : "class ")
                    + ((TypeElement) e).getQualifiedName();
            return;
        }
        Element enclosing = e.getEnclosingElement();
        boolean member = enclosing instanceof TypeElement;
        if (member)
            owner = elements.getBinaryName((TypeElement) enclosing).toString();
        String statics = e.getModifiers().contains(Modifier.STATIC) ? "static " : "";
        if (e instanceof ExecutableElement) {
            ExecutableElement method = (ExecutableElement) e;
            kind = k == ElementKind.CONSTRUCTOR ? "constructor" : "method";
            List<String> shown = new ArrayList<>();
            for (VariableElement p : method.getParameters()) {
                params.add(types.erasure(p.asType()).toString());
                shown.add(simple(p.asType().toString()));
            }
            if (method.isVarArgs() && !shown.isEmpty()) {
                int last = shown.size() - 1;
                shown.set(last, shown.get(last).replaceFirst("\\[\\]$", "..."));
            }
            String head = kind.equals("constructor") ? enclosing.getSimpleName().toString()
                    : statics + simple(method.getReturnType().toString()) + " " + name;
            if (kind.equals("constructor"))
                name = enclosing.getSimpleName().toString();
            signature = head + "(" + String.join(", ", shown) + ")";
            return;
        }
        if (e instanceof VariableElement) {
            kind = member ? "field" : "variable";
            signature = (member ? statics : "") + simple(e.asType().toString()) + " " + name;
            return;
        }
        kind = null; // a package, a label: nothing to tell
    }

    private static String simple(String type) {
        return QUALIFIED.matcher(type).replaceAll("$1");
    }
}
