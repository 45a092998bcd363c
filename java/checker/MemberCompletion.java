import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.ErroneousTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.ImportTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.NewClassTree;
import com.sun.source.tree.Scope;
import com.sun.source.tree.Tree;
import com.sun.source.util.JavacTask;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.Trees;

import java.io.File;
import java.io.IOException;
import java.io.StringWriter;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Pattern;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.Modifier;
import javax.lang.model.element.ModuleElement;
import javax.lang.model.element.PackageElement;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.type.DeclaredType;
import javax.lang.model.type.ExecutableType;
import javax.lang.model.type.TypeKind;
import javax.lang.model.type.TypeMirror;
import javax.lang.model.util.Elements;
import javax.lang.model.util.Types;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileManager;
import javax.tools.SimpleJavaFileObject;

/**
 * What may be written at a place of the text, from javac's attributed trees: the members of
 * the value or class left of a dot ("dot"), the names visible there ("scope"), or the variants
 * of the method whose call opens at a bracket ("call"). The text is attributed even where it
 * does not compile, as it never does while the pupil types: the dot is often the text's last
 * character. The last answers are kept by their text and place, so the same question again
 * (the list opened once more) costs no compile. javac's trees themselves are not kept: a
 * context that outlives its request reaches the old generation of the checker's small heap,
 * and the full collections that follow cost every later request more than one compile.
 *
 * <pre>
 * members &lt;id&gt; &lt;file&gt; &lt;sourcepath&gt; &lt;classpath&gt; &lt;text&gt; &lt;offset&gt; &lt;mode&gt;\n  then six
 * member &lt;id&gt; kind name parameters result owner parametertypes import
 * done &lt;id&gt; ok
 * </pre>
 *
 * The offset is a byte offset of the text: the caret for "dot" and "scope", the bracket for
 * "call". kind is method, constructor, field, variable (a local or a parameter) or class;
 * parameters as the pupil reads them ("int beginIndex, int endIndex", types alone where the
 * JDK keeps no names); result the method's result or the variable's type; owner the binary
 * name of the class that declares the member; parametertypes the erased types, comma
 * separated ("int,java.lang.String"); import the qualified name to import for a class that is
 * not yet known by its simple name, else empty.
 */
final class MemberCompletion {
    /** Attribution goes on after a syntax error, where it would stop for a check. */
    private static final String KEEP_ATTRIBUTING = "-XDshould-stop.ifError=ATTR";
    /** Classes a pupil uses and may not yet have imported: offered with their import. */
    private static final List<String> OFFERED_PACKAGES = List.of("java.util", "java.io", "java.math");
    /** How many answers are kept, and the longest text whose answer is. */
    private static final int KEPT_ANSWERS = 8;
    private static final int KEPT_LIMIT = 256 * 1024;
    /** How many classes of the JDK keep their members' entries. */
    private static final int KEPT_CLASSES = 32;
    private static final String PLACEHOLDER = "ombrelPlace$";
    private static final Pattern QUALIFIED = Pattern.compile("\\b(?:[a-z_$][\\w$]*\\.)+([A-Z][\\w$]*)");
    /** The names javac gives the parameters of a class file that keeps none. */
    private static final Pattern NO_NAME = Pattern.compile("arg\\d+");

    private final JavaCompiler compiler;
    private final JavaFileManager manager;
    private final List<String> baseOptions;

    private final Map<String, List<Entry>> kept = new LinkedHashMap<>(16, 0.75f, true) {
        @Override
        protected boolean removeEldestEntry(Map.Entry<String, List<Entry>> eldest) {
            return size() > KEPT_ANSWERS;
        }
    };

    /**
     * The entries of the members of a JDK class, by the type at the dot and which of its
     * members the place may use. Writing out a member's types makes javac read every class
     * they name, with its package's list: a String's chars() alone reads java.util.stream,
     * some 3 ms, and the whole of String's members 5 to 6 ms, in each request's new context,
     * which a check of the same text never pays. A JDK class is the same for the checker's
     * whole run, so its entries are written out once; the pupil's own classes, and those of
     * the class path, change with the text and are written out each time.
     */
    private final Map<String, List<Entry>> jdkMembers = new LinkedHashMap<>(16, 0.75f, true) {
        @Override
        protected boolean removeEldestEntry(Map.Entry<String, List<Entry>> eldest) {
            return size() > KEPT_CLASSES;
        }
    };

    MemberCompletion(JavaCompiler compiler, JavaFileManager manager, List<String> baseOptions) {
        this.compiler = compiler;
        this.manager = manager;
        this.baseOptions = baseOptions;
    }

    private static final class Attributed {
        Trees trees;
        Elements elements;
        Types types;
        CompilationUnitTree unit;
        String chars;
    }

    /** The answer's lines, "done" included. */
    List<String> answer(String id, byte[][] values) {
        String file = new String(values[0], StandardCharsets.UTF_8);
        String sourcePath = new String(values[1], StandardCharsets.UTF_8);
        String classPath = new String(values[2], StandardCharsets.UTF_8);
        byte[] text = values[3];
        String mode = new String(values[5], StandardCharsets.UTF_8);
        int offset = OmbrelChecker.offsetField(values[4]);
        String chars = decode(text);
        int at = offset < 0 ? -1 : new String(text, 0, Math.min(offset, text.length), StandardCharsets.UTF_8).length();
        String key = String.join("\0", file, sourcePath, classPath, mode, Integer.toString(at), chars);
        List<Entry> entries = kept.get(key);
        if (entries == null) {
            entries = find(file, sourcePath, classPath, chars, at, mode);
            if (chars.length() <= KEPT_LIMIT)
                kept.put(key, entries);
        }
        List<String> lines = new ArrayList<>();
        for (Entry e : entries)
            lines.add(e.line(id));
        lines.add("done " + id + "\tok\n");
        return lines;
    }

    private List<Entry> find(String file, String sourcePath, String classPath, String chars, int at, String mode) {
        List<Entry> entries = new ArrayList<>();
        if (at >= 0) {
            if (mode.equals("scope") && nameStart(chars, at) == at) {
                // Nothing typed yet: a name put in at the caret gives the place a tree of its own.
                chars = chars.substring(0, at) + PLACEHOLDER + chars.substring(at);
            }
            Attributed a = attributed(file, sourcePath, classPath, chars, at);
            if (a.unit != null) {
                Finder finder = new Finder(a, jdkMembers);
                if (mode.equals("dot"))
                    finder.afterDot(at, entries);
                else if (mode.equals("scope"))
                    finder.inScope(nameStart(chars, at), entries);
                else if (mode.equals("call"))
                    finder.call(at, entries);
            }
        }
        return entries;
    }

    private Attributed attributed(String file, String sourcePath, String classPath, String chars, int place) {
        List<String> options = new ArrayList<>(baseOptions);
        options.addAll(List.of(KEEP_ATTRIBUTING, "-sourcepath", sourcePath, "-classpath", classPath));
        SimpleJavaFileObject source = new SimpleJavaFileObject(new File(file).getAbsoluteFile().toURI(),
                javax.tools.JavaFileObject.Kind.SOURCE) {
            @Override
            public CharSequence getCharContent(boolean ignoreEncodingErrors) {
                return chars;
            }
        };
        JavacTask task = (JavacTask) compiler.getTask(new StringWriter(), manager, d -> {
        }, options, null, List.of(source));
        Attributed a = new Attributed();
        a.chars = chars;
        a.trees = Trees.instance(task);
        try {
            for (CompilationUnitTree u : task.parse())
                if (u.getSourceFile().toUri().equals(source.toUri()))
                    a.unit = u;
            if (a.unit != null)
                OtherBodies.drop(a.unit, a.trees.getSourcePositions(), place);
            task.analyze();
        } catch (IOException | IllegalStateException e) {
            // javac gave up (its stack overflowed): what it attributed before is still there.
        }
        a.elements = task.getElements();
        a.types = task.getTypes();
        return a;
    }

    private static String decode(byte[] text) {
        try {
            return StandardCharsets.UTF_8.newDecoder().onMalformedInput(CodingErrorAction.REPLACE)
                    .onUnmappableCharacter(CodingErrorAction.REPLACE).decode(ByteBuffer.wrap(text)).toString();
        } catch (CharacterCodingException e) {
            return "";
        }
    }

    private static int nameStart(String chars, int at) {
        int start = Math.min(at, chars.length());
        while (start > 0 && Character.isJavaIdentifierPart(chars.charAt(start - 1)))
            --start;
        return start;
    }

    /** One line of the answer. */
    private static final class Entry {
        String kind, name, parameters = "", result = "", owner = "", parameterTypes = "", imported = "";

        String line(String id) {
            StringBuilder b = new StringBuilder("member ").append(id);
            for (String field : List.of(kind, name, parameters, result, owner, parameterTypes, imported))
                b.append('\t').append(escape(field));
            return b.append('\n').toString();
        }
    }

    private static String escape(String value) {
        return value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r");
    }

    private static final class Finder {
        private final Attributed a;
        private final SourcePositions positions;
        private final Map<String, List<Entry>> jdkMembers;

        Finder(Attributed a, Map<String, List<Entry>> jdkMembers) {
            this.a = a;
            this.positions = a.trees.getSourcePositions();
            this.jdkMembers = jdkMembers;
        }

        /** The members of what stands left of the dot before the name being typed at the caret. */
        void afterDot(int at, List<Entry> into) {
            int dot = nameStart(a.chars, at) - 1;
            while (dot >= 0 && Character.isWhitespace(a.chars.charAt(dot)))
                --dot;
            if (dot < 0 || a.chars.charAt(dot) != '.')
                return;
            TreePath select = selectAt(dot);
            if (select == null)
                return;
            membersOf(new TreePath(select, ((MemberSelectTree) select.getLeaf()).getExpression()), select, null,
                    into);
        }

        /** The variants of the method or constructor whose argument list opens at the bracket. */
        void call(int bracket, List<Entry> into) {
            if (bracket >= a.chars.length() || a.chars.charAt(bracket) != '(')
                return;
            int end = bracket;
            while (end > 0 && Character.isWhitespace(a.chars.charAt(end - 1)))
                --end;
            int start = nameStart(a.chars, end);
            if (start == end)
                return;
            String name = a.chars.substring(start, end);
            int before = start - 1;
            while (before >= 0 && Character.isWhitespace(a.chars.charAt(before)))
                --before;
            if (before >= 0 && a.chars.charAt(before) == '.') {
                TreePath select = selectAt(before);
                if (select != null)
                    membersOf(new TreePath(select, ((MemberSelectTree) select.getLeaf()).getExpression()), select,
                            name, into);
                return;
            }
            TreePath path = pathAt(start);
            if (path == null)
                return;
            if (a.chars.startsWith("new", Math.max(0, before - 2)) && before >= 2) {
                for (TreePath p = path; p != null; p = p.getParentPath())
                    if (p.getLeaf() instanceof NewClassTree) {
                        constructorsOf(p, into);
                        return;
                    }
                return;
            }
            List<Entry> all = new ArrayList<>();
            namesAt(path, all, false);
            for (Entry e : all)
                if (e.kind.equals("method") && e.name.equals(name))
                    into.add(e);
        }

        /** Everything a plain name may mean at the place. */
        void inScope(int at, List<Entry> into) {
            TreePath path = pathAt(at);
            if (path != null)
                namesAt(path, into, true);
        }

        private void constructorsOf(TreePath newClass, List<Entry> into) {
            TypeMirror type = a.trees.getTypeMirror(new TreePath(newClass,
                    ((NewClassTree) newClass.getLeaf()).getIdentifier()));
            if (type == null || type.getKind() != TypeKind.DECLARED)
                return;
            Scope scope = a.trees.getScope(newClass);
            TypeElement element = (TypeElement) ((DeclaredType) type).asElement();
            for (Element e : element.getEnclosedElements())
                if (e.getKind() == ElementKind.CONSTRUCTOR && a.trees.isAccessible(scope, e, (DeclaredType) type))
                    into.add(entryFor(e, (DeclaredType) type, ""));
        }

        /** The member select whose dot is the one at the position. */
        private TreePath selectAt(int dot) {
            TreePath[] found = {null};
            CompilationUnitTree unit = a.unit;
            new TreePathScanner<Void, Void>() {
                @Override
                public Void visitMemberSelect(MemberSelectTree node, Void unused) {
                    long end = positions.getEndPosition(unit, node.getExpression());
                    if (end >= 0 && end <= dot && a.chars.substring((int) end, dot).trim().isEmpty())
                        found[0] = getCurrentPath();
                    return super.visitMemberSelect(node, unused);
                }

                @Override
                public Void visitErroneous(ErroneousTree node, Void unused) {
                    return scan(node.getErrorTrees(), unused);
                }
            }.scan(unit, null);
            return found[0];
        }

        private TreePath pathAt(long pos) {
            TreePath[] found = {null};
            CompilationUnitTree unit = a.unit;
            new TreePathScanner<Void, Void>() {
                @Override
                public Void scan(Tree tree, Void unused) {
                    if (tree == null)
                        return null;
                    long start = positions.getStartPosition(unit, tree);
                    long end = positions.getEndPosition(unit, tree);
                    if (end < 0 && tree.getKind() == Tree.Kind.CLASS)
                        end = Long.MAX_VALUE;
                    if (start <= pos && pos < end) {
                        found[0] = new TreePath(getCurrentPath(), tree);
                        super.scan(tree, unused);
                    }
                    return null;
                }

                @Override
                public Void visitErroneous(ErroneousTree node, Void unused) {
                    return scan(node.getErrorTrees(), unused);
                }
            }.scan(new TreePath(unit), null);
            return found[0];
        }

        /**
         * The members of the site's value, or the static members and nested classes when the
         * site names a class; only those named so when name is not null.
         */
        private void membersOf(TreePath site, TreePath place, String name, List<Entry> into) {
            Element named = a.trees.getElement(site);
            boolean ofClass = named != null && (named.getKind().isClass() || named.getKind().isInterface())
                    && !(site.getLeaf() instanceof IdentifierTree
                            && ((IdentifierTree) site.getLeaf()).getName().contentEquals("this"));
            TypeMirror type = ofClass ? named.asType() : a.trees.getTypeMirror(site);
            if (type == null)
                return;
            if (type.getKind() == TypeKind.ARRAY && !ofClass) {
                Entry length = new Entry();
                length.kind = "field";
                length.name = "length";
                length.result = "int";
                if (name == null)
                    into.add(length);
                type = a.elements.getTypeElement("java.lang.Object").asType();
            }
            if (type.getKind() == TypeKind.TYPEVAR)
                type = ((javax.lang.model.type.TypeVariable) type).getUpperBound();
            if (type.getKind() != TypeKind.DECLARED)
                return;
            DeclaredType declared = (DeclaredType) type;
            Scope scope = a.trees.getScope(place);
            TypeElement element = (TypeElement) declared.asElement();
            // The key is the type with its arguments and every member in javac's order (the same
            // for the same class file), each marked as offered here or not: a place that may use
            // other members, or the class instead of a value, has entries of its own.
            ModuleElement module = a.elements.getModuleOf(element);
            StringBuilder key = module != null && !module.isUnnamed()
                    ? new StringBuilder(declared.toString()).append('\0').append(ofClass).append('\0').append(name)
                    : null;
            List<Element> offered = new ArrayList<>();
            for (Element e : sorted(a.elements.getAllMembers(element))) {
                boolean offer = offers(e, ofClass, name, scope, declared);
                if (offer)
                    offered.add(e);
                if (key != null)
                    key.append(offer ? '+' : '-').append(e.getSimpleName());
            }
            List<Entry> entries = key == null ? null : jdkMembers.get(key.toString());
            if (entries == null) {
                entries = new ArrayList<>();
                Set<String> seen = new HashSet<>();
                for (Element e : offered) {
                    Entry entry = entryFor(e, declared, "");
                    if (seen.add(entry.name + '(' + entry.parameterTypes))
                        entries.add(entry);
                }
                if (key != null)
                    jdkMembers.put(key.toString(), entries);
            }
            into.addAll(entries);
        }

        /** Whether the member is offered after the dot at the scope; only one named so if name is not null. */
        private boolean offers(Element e, boolean ofClass, String name, Scope scope, DeclaredType declared) {
            ElementKind kind = e.getKind();
            if (kind == ElementKind.CONSTRUCTOR || kind == ElementKind.STATIC_INIT || kind == ElementKind.INSTANCE_INIT)
                return false;
            boolean isStatic = e.getModifiers().contains(Modifier.STATIC);
            boolean isType = kind.isClass() || kind.isInterface();
            // A class offers its static members; a value its own, never those of its class.
            if (ofClass ? !(isStatic || isType) : (isStatic || isType))
                return false;
            if (name != null && !e.getSimpleName().contentEquals(name))
                return false;
            return a.trees.isAccessible(scope, e, declared);
        }

        /** Locals first, then the members of the classes around, then the classes known here. */
        private void namesAt(TreePath path, List<Entry> into, boolean withTypes) {
            Set<String> names = new HashSet<>();
            Scope scope = a.trees.getScope(path);
            boolean inStatic = false;
            for (Scope s = scope; s != null; s = s.getEnclosingScope()) {
                for (Element e : s.getLocalElements())
                    if (!e.getSimpleName().contentEquals(PLACEHOLDER) && !e.getSimpleName().contentEquals("this")
                            && !e.getSimpleName().contentEquals("super") && names.add(e.getSimpleName().toString()))
                        into.add(entryFor(e, null, ""));
                ExecutableElement method = s.getEnclosingMethod();
                if (method != null && method.getModifiers().contains(Modifier.STATIC))
                    inStatic = true;
                TypeElement type = s.getEnclosingClass();
                if (type == null || s.getEnclosingScope() != null && s.getEnclosingScope().getEnclosingClass() == type)
                    continue; // the class's own scope comes once, at its outermost
                for (Element e : sorted(a.elements.getAllMembers(type))) {
                    ElementKind kind = e.getKind();
                    if (kind == ElementKind.CONSTRUCTOR || kind == ElementKind.STATIC_INIT
                            || kind == ElementKind.INSTANCE_INIT)
                        continue;
                    boolean isStatic = e.getModifiers().contains(Modifier.STATIC)
                            || kind.isClass() || kind.isInterface();
                    if (inStatic && !isStatic)
                        continue;
                    if (!a.trees.isAccessible(scope, e, (DeclaredType) type.asType()))
                        continue;
                    String name = e.getSimpleName().toString();
                    // A method keeps its overloads; a variable or class hides what has its name.
                    if (kind == ElementKind.METHOD ? !names.contains(name) || isMethodName(into, name)
                            : names.add(name))
                        into.add(entryFor(e, (DeclaredType) type.asType(), ""));
                }
                if (type.getNestingKind() == javax.lang.model.element.NestingKind.TOP_LEVEL)
                    inStatic = false;
            }
            if (!withTypes)
                return;
            for (Tree t : a.unit.getTypeDecls()) {
                Element e = a.trees.getElement(new TreePath(new TreePath(a.unit), t));
                if (e != null && names.add(e.getSimpleName().toString()))
                    into.add(entryFor(e, null, ""));
            }
            Set<String> starImports = new HashSet<>(List.of("java.lang"));
            for (ImportTree i : a.unit.getImports()) {
                if (i.isStatic())
                    continue;
                String imported = i.getQualifiedIdentifier().toString();
                if (imported.endsWith(".*")) {
                    starImports.add(imported.substring(0, imported.length() - 2));
                    continue;
                }
                TypeElement type = a.elements.getTypeElement(imported);
                if (type != null && names.add(type.getSimpleName().toString()))
                    into.add(entryFor(type, null, ""));
            }
            List<String> packages = new ArrayList<>(starImports);
            packages.sort(null);
            packages.remove("java.lang");
            packages.add(0, "java.lang");
            for (String pkg : OFFERED_PACKAGES)
                if (!packages.contains(pkg))
                    packages.add(pkg);
            for (String pkg : packages) {
                PackageElement element = a.elements.getPackageElement(pkg);
                if (element == null)
                    continue;
                boolean known = starImports.contains(pkg);
                for (Element e : sorted(element.getEnclosedElements()))
                    if (e.getModifiers().contains(Modifier.PUBLIC) && names.add(e.getSimpleName().toString()))
                        into.add(entryFor(e, null, known ? "" : ((TypeElement) e).getQualifiedName().toString()));
            }
        }

        private static boolean isMethodName(List<Entry> entries, String name) {
            for (Entry e : entries)
                if (e.name.equals(name))
                    return e.kind.equals("method");
            return false;
        }

        /** By name, so that the answer does not depend on the order javac keeps. */
        private static List<Element> sorted(Iterable<? extends Element> elements) {
            List<Element> list = new ArrayList<>();
            for (Element e : elements)
                list.add(e);
            list.sort((x, y) -> x.getSimpleName().toString().compareTo(y.getSimpleName().toString()));
            return list;
        }

        private Entry entryFor(Element e, DeclaredType site, String imported) {
            Entry entry = new Entry();
            ElementKind kind = e.getKind();
            entry.name = e.getSimpleName().toString();
            entry.imported = imported;
            Element owner = e.getEnclosingElement();
            if (kind.isClass() || kind.isInterface()) {
                entry.kind = "class";
                entry.owner = a.elements.getBinaryName((TypeElement) e).toString();
                return entry;
            }
            if (owner instanceof TypeElement)
                entry.owner = a.elements.getBinaryName((TypeElement) owner).toString();
            TypeMirror type = e.asType();
            if (site != null) {
                try {
                    type = a.types.asMemberOf(site, e);
                } catch (IllegalArgumentException notAMember) {
                    type = e.asType();
                }
            }
            if (e instanceof ExecutableElement) {
                ExecutableElement method = (ExecutableElement) e;
                entry.kind = kind == ElementKind.CONSTRUCTOR ? "constructor" : "method";
                if (kind == ElementKind.CONSTRUCTOR)
                    entry.name = owner.getSimpleName().toString();
                List<? extends TypeMirror> parameterTypes = type instanceof ExecutableType
                        ? ((ExecutableType) type).getParameterTypes()
                        : List.of();
                List<? extends VariableElement> parameters = method.getParameters();
                List<String> shown = new ArrayList<>(), erased = new ArrayList<>();
                boolean named = !parameters.isEmpty();
                for (VariableElement p : parameters)
                    if (NO_NAME.matcher(p.getSimpleName()).matches())
                        named = false; // a class file without parameter names
                for (int i = 0; i < parameters.size(); ++i) {
                    TypeMirror t = i < parameterTypes.size() ? parameterTypes.get(i) : parameters.get(i).asType();
                    String shownType = simple(t);
                    if (method.isVarArgs() && i == parameters.size() - 1 && shownType.endsWith("[]"))
                        shownType = shownType.substring(0, shownType.length() - 2) + "...";
                    shown.add(named ? shownType + " " + parameters.get(i).getSimpleName() : shownType);
                    erased.add(a.types.erasure(parameters.get(i).asType()).toString());
                }
                entry.parameters = String.join(", ", shown);
                entry.parameterTypes = String.join(",", erased);
                entry.result = kind == ElementKind.CONSTRUCTOR ? ""
                        : simple(type instanceof ExecutableType ? ((ExecutableType) type).getReturnType()
                                : method.getReturnType());
                return entry;
            }
            entry.kind = kind.isField() ? "field" : "variable";
            entry.result = simple(type);
            return entry;
        }

        /** A type as the pupil writes it: simple class names, type arguments kept. */
        private static String simple(TypeMirror type) {
            return QUALIFIED.matcher(type.toString()).replaceAll("$1");
        }
    }
}
