import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.ImportTree;
import com.sun.source.tree.MemberReferenceTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.Tree;
import com.sun.source.tree.TypeParameterTree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.Trees;

import java.util.ArrayList;
import java.util.List;
import java.util.TreeMap;
import javax.lang.model.SourceVersion;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.PackageElement;
import javax.lang.model.element.TypeElement;
import javax.lang.model.util.Elements;

/**
 * The places of one symbol of the pupil's file, from javac's attributed trees: its declaration
 * and every use, so a rename changes that symbol and nothing that merely has the same name (a
 * variable of another method, a string, a comment). Or the reason it cannot be renamed to the
 * new name. Positions are in the text's chars; the caller turns them into bytes.
 */
final class RenameSites {
    /** Why a rename is refused; null when the sites are found. */
    String refusal;
    /** The name at the place asked for, as the text has it; "" when there is none. */
    String name = "";
    /** [start, end) of every site, in ascending order. */
    final List<int[]> sites = new ArrayList<>();

    private final Trees trees;
    private final Elements elements;
    private final CompilationUnitTree unit;
    private final SourcePositions positions;
    private final String text;

    private RenameSites(Trees trees, Elements elements, CompilationUnitTree unit, String text) {
        this.trees = trees;
        this.elements = elements;
        this.unit = unit;
        this.positions = trees.getSourcePositions();
        this.text = text;
    }

    /** An attributed, error-free unit; at is the char position of the name to rename. */
    static RenameSites find(Trees trees, Elements elements, CompilationUnitTree unit, String text,
            int at, String newName, String fileName) {
        RenameSites found = new RenameSites(trees, elements, unit, text);
        found.search(at, newName, fileName);
        return found;
    }

    private void search(int at, String newName, String fileName) {
        TreePath path = nameAt(at);
        Element target = path == null ? null : trees.getElement(path);
        if (path != null)
            name = nameOf(path.getLeaf());
        if (target != null && target.getKind() == ElementKind.CONSTRUCTOR)
            target = target.getEnclosingElement(); // a constructor is named after its class
        if (target == null || !renamable(target)) {
            refusal = "no.symbol";
            return;
        }
        name = target.getSimpleName().toString();
        TreePath declaration = trees.getPath(target);
        if (declaration == null || declaration.getCompilationUnit() != unit || overridesLibrary(target)) {
            refusal = "library";
            return;
        }
        // What holds whatever the new name, before the new name itself, so that an empty one
        // asks whether the symbol can be renamed at all.
        if (isType(target) && target.getEnclosingElement().getKind() == ElementKind.PACKAGE
                && fileName.equals(name + ".java")) {
            refusal = "file.class";
            return;
        }
        if (SourceVersion.isKeyword(newName)) {
            refusal = "keyword";
            return;
        }
        if (!SourceVersion.isIdentifier(newName)) {
            refusal = "invalid";
            return;
        }
        List<Element> family = family(target);
        Collector collector = new Collector(family, newName);
        collector.scan(new TreePath(unit), null);
        if (collector.taken || taken(target, newName, collector)) {
            refusal = "taken";
            return;
        }
        sites.addAll(collector.sites.values());
    }

    private static boolean renamable(Element e) {
        switch (e.getKind()) {
        case LOCAL_VARIABLE:
        case PARAMETER:
        case EXCEPTION_PARAMETER:
        case RESOURCE_VARIABLE:
        case FIELD:
        case ENUM_CONSTANT:
        case METHOD:
            return true;
        default:
            return isType(e);
        }
    }

    private static boolean isType(Element e) {
        return e.getKind().isClass() || e.getKind().isInterface();
    }

    private static boolean isLocal(Element e) {
        ElementKind kind = e.getKind();
        return kind == ElementKind.LOCAL_VARIABLE || kind == ElementKind.PARAMETER
                || kind == ElementKind.EXCEPTION_PARAMETER || kind == ElementKind.RESOURCE_VARIABLE;
    }

    private static boolean isVariable(Element e) {
        return isLocal(e) || e.getKind().isField();
    }

    private boolean inUnit(Element e) {
        TreePath path = trees.getPath(e);
        return path != null && path.getCompilationUnit() == unit;
    }

    /** A method that overrides one of the JDK's (toString, actionPerformed) keeps its name. */
    private boolean overridesLibrary(Element target) {
        if (target.getKind() != ElementKind.METHOD)
            return false;
        TypeElement owner = (TypeElement) target.getEnclosingElement();
        for (Element m : elements.getAllMembers(owner))
            if (m != target && m.getKind() == ElementKind.METHOD && m.getSimpleName().equals(target.getSimpleName())
                    && elements.overrides((ExecutableElement) target, (ExecutableElement) m, owner) && !inUnit(m))
                return true;
        return false;
    }

    /** The symbol and the methods of the file that override it or that it overrides. */
    private List<Element> family(Element target) {
        List<Element> family = new ArrayList<>(List.of(target));
        if (target.getKind() != ElementKind.METHOD)
            return family;
        ExecutableElement method = (ExecutableElement) target;
        new TreePathScanner<Void, Void>() {
            @Override
            public Void visitMethod(MethodTree tree, Void unused) {
                Element e = trees.getElement(getCurrentPath());
                if (e != null && e != target && e.getSimpleName().equals(target.getSimpleName())) {
                    ExecutableElement other = (ExecutableElement) e;
                    TypeElement otherOwner = (TypeElement) other.getEnclosingElement();
                    TypeElement owner = (TypeElement) method.getEnclosingElement();
                    if (elements.overrides(other, method, otherOwner) || elements.overrides(method, other, owner))
                        family.add(e);
                }
                return super.visitMethod(tree, unused);
            }
        }.scan(new TreePath(unit), null);
        return family;
    }

    /** The innermost name whose letters hold the position, with its path. */
    private TreePath nameAt(int at) {
        TreePath[] found = {null};
        new TreePathScanner<Void, Void>() {
            @Override
            public Void scan(Tree tree, Void unused) {
                if (tree == null)
                    return null;
                long start = positions.getStartPosition(unit, tree);
                long end = positions.getEndPosition(unit, tree);
                if (start <= at && at <= end) {
                    TreePath path = new TreePath(getCurrentPath(), tree);
                    int[] span = nameSpan(path);
                    if (span != null && span[0] <= at && at <= span[1])
                        found[0] = path;
                    super.scan(tree, unused);
                }
                return null;
            }
        }.scan(new TreePath(unit), null);
        return found[0];
    }

    private static String nameOf(Tree tree) {
        switch (tree.getKind()) {
        case IDENTIFIER:
            return ((IdentifierTree) tree).getName().toString();
        case MEMBER_SELECT:
            return ((MemberSelectTree) tree).getIdentifier().toString();
        case MEMBER_REFERENCE:
            return ((MemberReferenceTree) tree).getName().toString();
        case VARIABLE:
            return ((VariableTree) tree).getName().toString();
        case METHOD:
            return ((MethodTree) tree).getName().toString();
        case TYPE_PARAMETER:
            return ((TypeParameterTree) tree).getName().toString();
        default:
            return tree instanceof ClassTree ? ((ClassTree) tree).getSimpleName().toString() : "";
        }
    }

    /** Where the tree's own name stands in the text, [start, end); null for a tree without one. */
    private int[] nameSpan(TreePath path) {
        Tree tree = path.getLeaf();
        long start = positions.getStartPosition(unit, tree);
        long end = positions.getEndPosition(unit, tree);
        if (start < 0 || end < 0)
            return null;
        String name = nameOf(tree);
        switch (tree.getKind()) {
        case IDENTIFIER:
            return spanIfNamed((int) start, name);
        case MEMBER_SELECT:
        case MEMBER_REFERENCE:
            return spanIfNamed((int) end - name.length(), name);
        case VARIABLE: {
            Tree type = ((VariableTree) tree).getType();
            long typeEnd = type == null ? -1 : positions.getEndPosition(unit, type);
            return search(typeEnd >= 0 ? typeEnd : start, end, name);
        }
        case METHOD: {
            MethodTree method = (MethodTree) tree;
            if (name.equals("<init>")) {
                Element owner = trees.getElement(path.getParentPath());
                name = owner == null ? "" : owner.getSimpleName().toString();
            }
            Tree type = method.getReturnType();
            long from = type != null ? positions.getEndPosition(unit, type)
                    : positions.getEndPosition(unit, method.getModifiers());
            return search(from >= 0 ? from : start, end, name);
        }
        default:
            if (!(tree instanceof ClassTree))
                return null;
            long from = positions.getEndPosition(unit, ((ClassTree) tree).getModifiers());
            return search(from >= 0 ? from : start, end, name);
        }
    }

    private int[] spanIfNamed(int start, String name) {
        if (name.isEmpty() || start < 0 || !text.startsWith(name, start))
            return null; // a tree javac made itself (an implicit super()) stands on other letters
        return new int[] {start, start + name.length()};
    }

    /** The first whole word name in [from, to), comments passed over. */
    private int[] search(long from, long to, String name) {
        int limit = (int) Math.min(to, text.length());
        for (int i = (int) from; i < limit;) {
            char c = text.charAt(i);
            if (c == '/' && i + 1 < limit && text.charAt(i + 1) == '/') {
                while (i < limit && text.charAt(i) != '\n')
                    ++i;
            } else if (c == '/' && i + 1 < limit && text.charAt(i + 1) == '*') {
                int close = text.indexOf("*/", i + 2);
                i = close < 0 ? limit : close + 2;
            } else if (Character.isJavaIdentifierStart(c)) {
                int wordEnd = i + 1;
                while (wordEnd < limit && Character.isJavaIdentifierPart(text.charAt(wordEnd)))
                    ++wordEnd;
                if (text.substring(i, wordEnd).equals(name))
                    return new int[] {i, wordEnd};
                i = wordEnd;
            } else {
                ++i;
            }
        }
        return null;
    }

    /**
     * [start, end) of the text where a local variable or parameter can be named: up to the end
     * of the tree that holds it. A local of a case reaches to the end of its switch, and a
     * pattern's variable, whose scope follows the flow, is given its whole enclosing block.
     */
    private long[] scopeOf(TreePath declaration) {
        TreePath holder = declaration.getParentPath();
        while (holder.getParentPath() != null && !holdsScope(holder.getLeaf().getKind()))
            holder = holder.getParentPath();
        return new long[] {positions.getStartPosition(unit, declaration.getLeaf()),
                positions.getEndPosition(unit, holder.getLeaf())};
    }

    private static boolean holdsScope(Tree.Kind kind) {
        switch (kind) {
        case BLOCK:
        case METHOD:
        case LAMBDA_EXPRESSION:
        case FOR_LOOP:
        case ENHANCED_FOR_LOOP:
        case CATCH:
        case TRY:
        case SWITCH:
            return true;
        default:
            return false;
        }
    }

    private static boolean within(long at, long[] range) {
        return range[0] <= at && at < range[1];
    }

    /**
     * Walks the whole unit once: the sites of the symbol, and what else is called the new name
     * (declarations of it, with their ranges for locals; plain uses of it and what they mean).
     */
    private final class Collector extends TreePathScanner<Void, Void> {
        final TreeMap<Integer, int[]> sites = new TreeMap<>();
        final List<long[]> newNameLocalScopes = new ArrayList<>();
        final List<Element> newNameDeclared = new ArrayList<>();
        final List<long[]> newNameUses = new ArrayList<>(); // position, and 1 for a method
        final List<Integer> plainSites = new ArrayList<>(); // sites that are a bare name
        boolean taken;
        private final List<Element> family;
        private final String newName;

        Collector(List<Element> family, String newName) {
            this.family = family;
            this.newName = newName;
        }

        @Override
        public Void scan(Tree tree, Void unused) {
            if (tree == null)
                return null;
            TreePath path = new TreePath(getCurrentPath(), tree);
            Tree.Kind kind = tree.getKind();
            boolean named = kind == Tree.Kind.IDENTIFIER || kind == Tree.Kind.MEMBER_SELECT
                    || kind == Tree.Kind.MEMBER_REFERENCE || kind == Tree.Kind.VARIABLE || kind == Tree.Kind.METHOD
                    || kind == Tree.Kind.TYPE_PARAMETER || tree instanceof ClassTree;
            if (named)
                look(path);
            return super.scan(tree, unused);
        }

        private void look(TreePath path) {
            Tree tree = path.getLeaf();
            Element e = trees.getElement(path);
            if (e == null)
                return;
            String treeName = nameOf(tree);
            boolean declaration = tree.getKind() == Tree.Kind.VARIABLE || tree.getKind() == Tree.Kind.METHOD
                    || tree.getKind() == Tree.Kind.TYPE_PARAMETER || tree instanceof ClassTree;
            if (treeName.equals(newName)) {
                if (declaration) {
                    newNameDeclared.add(e);
                    if (isLocal(e))
                        newNameLocalScopes.add(scopeOf(path));
                } else if (tree.getKind() == Tree.Kind.IDENTIFIER) {
                    newNameUses.add(new long[] {positions.getStartPosition(unit, tree),
                            e.getKind() == ElementKind.METHOD ? 1 : 0});
                }
            }
            Element meant = e.getKind() == ElementKind.CONSTRUCTOR && tree.getKind() == Tree.Kind.METHOD
                    ? e.getEnclosingElement() : e;
            if (!family.contains(meant))
                return;
            int[] span = nameSpan(path);
            if (span == null)
                return;
            sites.put(span[0], span);
            if (tree.getKind() == Tree.Kind.IDENTIFIER)
                plainSites.add(span[0]);
        }
    }

    /** Whether the new name already means something where the symbol is declared or used. */
    private boolean taken(Element target, String newName, Collector found) {
        if (isLocal(target)) {
            long[] scope = scopeOf(trees.getPath(target));
            long declared = scope[0];
            for (long[] other : found.newNameLocalScopes)
                if (within(other[0], scope) || within(declared, other))
                    return true;
            // A field or class of that name used inside would be hidden by the renamed variable.
            for (long[] use : found.newNameUses)
                if (use[1] == 0 && within(use[0], scope))
                    return true;
            return false;
        }
        if (isVariable(target)) {
            TypeElement owner = (TypeElement) target.getEnclosingElement();
            for (Element m : elements.getAllMembers(owner))
                if (isVariable(m) && m.getSimpleName().contentEquals(newName))
                    return true;
            // A local of that name would hide the field from a use by its bare name.
            for (int site : found.plainSites)
                for (long[] other : found.newNameLocalScopes)
                    if (within(site, other))
                        return true;
            return false;
        }
        if (target.getKind() == ElementKind.METHOD) {
            for (Element m : elements.getAllMembers((TypeElement) target.getEnclosingElement()))
                if (m.getKind() == ElementKind.METHOD && m.getSimpleName().contentEquals(newName))
                    return true;
            return false;
        }
        // A class: any type of that name the file can see, or a variable that would hide it.
        for (Element e : found.newNameDeclared)
            if (isType(e) || e.getKind() == ElementKind.TYPE_PARAMETER || isVariable(e))
                return true;
        for (long[] use : found.newNameUses)
            if (use[1] == 0)
                return true;
        PackageElement pkg = elements.getPackageOf(target);
        String prefix = pkg.isUnnamed() ? "" : pkg.getQualifiedName() + ".";
        if (elements.getTypeElement("java.lang." + newName) != null || elements.getTypeElement(prefix + newName) != null)
            return true;
        for (ImportTree imported : unit.getImports()) {
            String named = imported.getQualifiedIdentifier().toString();
            if (named.endsWith("." + newName) || named.endsWith(".*") && importsType(named, newName))
                return true;
        }
        return false;
    }

    private boolean importsType(String starImport, String simpleName) {
        String owner = starImport.substring(0, starImport.length() - 2);
        return elements.getTypeElement(owner + "." + simpleName) != null;
    }
}
