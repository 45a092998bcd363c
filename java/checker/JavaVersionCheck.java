import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.Tree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.Trees;

import java.net.URI;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import javax.lang.model.element.Modifier;

/**
 * Forms of Java that the running JDK does not know. An older javac answers a compact source
 * file with a row for every method ("class, interface, enum, or record expected"), compiles an
 * instance main that its launcher then cannot start, and calls a newer form a preview feature
 * that is disabled: the pupil, whose teacher uses a newer Java, needs one row that names the
 * form and the Java that knows it.
 *
 * <p>The row (an error; a warning for an instance main, which compiles) has the key
 * "ombrel.java.too.old" and three arguments: the form
 * ("compact.source.file", "instance.main" or javac's feature key), the first Java release that
 * knows it without options, and the running one; "ombrel.java.preview" with the form and the
 * running release when no release knows it yet.
 */
final class JavaVersionCheck {

    /** Compact source files and instance main methods are Java 25's. */
    static final int COMPACT_SOURCE_FILES = 25;
    static final int UNNAMED_VARIABLES = 22;

    /** The release in which each preview feature a JDK since 17 reports became final. */
    private static final Map<String, Integer> FINAL_IN = Map.ofEntries(
            Map.entry("compiler.misc.feature.pattern.switch", 21),
            Map.entry("compiler.misc.feature.deconstruction.patterns", 21),
            Map.entry("compiler.misc.feature.case.null", 21),
            Map.entry("compiler.misc.feature.unconditional.patterns.in.instanceof", 21),
            Map.entry("compiler.misc.feature.unnamed.variables", UNNAMED_VARIABLES),
            Map.entry("compiler.misc.feature.unnamed.classes", COMPACT_SOURCE_FILES),
            Map.entry("compiler.misc.feature.implicit.classes", COMPACT_SOURCE_FILES),
            Map.entry("compiler.misc.feature.statements.before.super", 25),
            Map.entry("compiler.misc.feature.flexible.constructors", 25),
            Map.entry("compiler.misc.feature.module.imports", 25));

    private JavaVersionCheck() {
    }

    static int running() {
        return Runtime.version().feature();
    }

    /** Replaces the rows of a form the running Java does not know with one that says so. */
    static void review(List<OmbrelChecker.Finding> findings, String text, URI sent,
            Iterable<? extends CompilationUnitTree> units, Trees trees, String mainClass) {
        int release = running();
        String runningRelease = String.valueOf(release);
        // An older javac never compiles a compact source file: without an error the text
        // is none, and the scan is spared while the pupil types.
        boolean errors = findings.stream().anyMatch(f -> f.kind.equals("error") && f.file.isEmpty());
        if (release < COMPACT_SOURCE_FILES && errors) {
            long compactLine = compactSourceLine(text);
            if (compactLine > 0) {
                findings.removeIf(f -> f.kind.equals("error") && f.file.isEmpty());
                findings.add(0, row(compactLine, "compact.source.file", COMPACT_SOURCE_FILES, runningRelease));
                return;
            }
        }
        Set<String> told = new HashSet<>();
        List<OmbrelChecker.Finding> reviewed = new ArrayList<>();
        for (OmbrelChecker.Finding f : findings) {
            boolean preview = f.key.equals("compiler.err.preview.feature.disabled")
                    || f.key.equals("compiler.err.preview.feature.disabled.plural");
            // Before the unnamed variables of Java 22, "_" is a keyword that names nothing.
            if (release < UNNAMED_VARIABLES && (f.key.equals("compiler.err.underscore.as.identifier")
                    || f.key.equals("compiler.err.use.of.underscore.not.allowed"))) {
                preview = true;
                f.args.clear();
                f.args.add("compiler.misc.feature.unnamed.variables");
            }
            if (!preview || f.args.isEmpty()) {
                reviewed.add(f);
                continue;
            }
            String feature = f.args.get(0);
            if (!told.add(feature))
                continue; // one row for each form, however often it is used
            Integer finalIn = FINAL_IN.get(feature);
            OmbrelChecker.Finding row = finalIn != null ? row(f.line, feature, finalIn, runningRelease)
                    : row(f.line, "ombrel.java.preview", List.of(feature, runningRelease));
            row.column = f.column;
            row.file = f.file;
            row.message = f.message; // shown when the editor has no name for a newer form
            reviewed.add(row);
        }
        findings.clear();
        findings.addAll(reviewed);
        if (release < COMPACT_SOURCE_FILES && findings.stream().noneMatch(f -> f.kind.equals("error"))) {
            long mainLine = instanceMainLine(units, sent, trees, mainClass);
            if (mainLine > 0) {
                // javac compiles it; only this Java's launcher cannot start it, so the tests
                // still run and tell the pupil so, as does the row.
                OmbrelChecker.Finding row = row(mainLine, "instance.main", COMPACT_SOURCE_FILES, runningRelease);
                row.kind = "warning";
                findings.add(0, row);
            }
        }
    }

    private static OmbrelChecker.Finding row(long line, String form, int needed, String runningRelease) {
        return row(line, "ombrel.java.too.old", List.of(form, String.valueOf(needed), runningRelease));
    }

    private static OmbrelChecker.Finding row(long line, String key, List<String> args) {
        OmbrelChecker.Finding f = new OmbrelChecker.Finding();
        f.kind = "error";
        f.key = key;
        f.file = "";
        f.line = line;
        f.column = 1;
        f.args.addAll(args);
        f.message = "Java " + args.get(args.size() - 1) + " does not know this form: " + args.get(0);
        return f;
    }

    /**
     * The line of the main class's main method when the launcher of an older Java cannot start
     * it (no "public static void main(String[])" beside it); 0 when it can or there is none.
     */
    private static long instanceMainLine(Iterable<? extends CompilationUnitTree> units, URI sent, Trees trees,
            String mainClass) {
        for (CompilationUnitTree unit : units) {
            if (!unit.getSourceFile().toUri().equals(sent))
                continue;
            for (Tree type : unit.getTypeDecls()) {
                if (!(type instanceof ClassTree) || !((ClassTree) type).getSimpleName().contentEquals(mainClass))
                    continue;
                MethodTree first = null;
                for (Tree member : ((ClassTree) type).getMembers()) {
                    if (!(member instanceof MethodTree) || !((MethodTree) member).getName().contentEquals("main"))
                        continue;
                    MethodTree main = (MethodTree) member;
                    if (launchable(main))
                        return 0;
                    if (first == null)
                        first = main;
                }
                if (first == null)
                    return 0;
                long pos = trees.getSourcePositions().getStartPosition(unit, first);
                return pos < 0 ? 1 : unit.getLineMap().getLineNumber(pos);
            }
        }
        return 0;
    }

    private static boolean launchable(MethodTree main) {
        Set<Modifier> modifiers = main.getModifiers().getFlags();
        if (!modifiers.contains(Modifier.PUBLIC) || !modifiers.contains(Modifier.STATIC))
            return false;
        List<? extends VariableTree> parameters = main.getParameters();
        return parameters.size() == 1 && parameters.get(0).getType().toString().replace(" ", "").matches(
                "(java\\.lang\\.)?String(\\[\\]|\\.\\.\\.)");
    }

    /**
     * The line of the first method or field outside any class when the text is a compact
     * source file, 0 otherwise. Its braces pair up from the start: methods after a class that
     * an extra "}" closed too early are a mistake inside a class, not this form.
     */
    static long compactSourceLine(String text) {
        List<Token> item = new ArrayList<>();
        long memberLine = 0;
        int depth = 0;
        int parens = 0;
        for (Token t : tokens(text)) {
            if (t.text.equals("{")) {
                if (depth == 0)
                    item.add(t);
                ++depth;
            } else if (t.text.equals("}")) {
                if (depth == 0)
                    return 0;
                if (--depth == 0 && parens == 0) {
                    memberLine = memberLine > 0 ? memberLine : memberLine(item);
                    item.clear();
                }
            } else if (depth == 0) {
                if (t.text.equals("("))
                    ++parens;
                else if (t.text.equals(")"))
                    parens = Math.max(0, parens - 1);
                if (t.text.equals(";") && parens == 0) {
                    memberLine = memberLine > 0 ? memberLine : memberLine(item);
                    item.clear();
                } else {
                    item.add(t);
                }
            }
        }
        return depth == 0 ? memberLine : 0;
    }

    /** The line of a declaration outside all braces that is no type, import or package; or 0. */
    private static long memberLine(List<Token> item) {
        if (item.isEmpty() || item.get(0).text.equals("package") || item.get(0).text.equals("import"))
            return 0;
        boolean named = false;
        for (int i = 0; i < item.size(); ++i) {
            String word = item.get(i).text;
            boolean afterDot = i > 0 && item.get(i - 1).text.equals(".");
            boolean kind = word.equals("class") || word.equals("interface") || word.equals("enum")
                    || (word.equals("record") && i + 2 < item.size()
                            && (item.get(i + 2).text.equals("(") || item.get(i + 2).text.equals("<")));
            if (kind && !afterDot && i + 1 < item.size() && isName(item.get(i + 1).text))
                return 0;
            named |= isName(word);
        }
        return named ? item.get(0).line : 0;
    }

    private static final class Token {
        final String text;
        final long line;

        Token(String text, long line) {
            this.text = text;
            this.line = line;
        }
    }

    private static boolean isName(String word) {
        return !word.isEmpty() && Character.isJavaIdentifierStart(word.charAt(0));
    }

    /** Names, numbers and single signs outside comments, strings, text blocks and characters. */
    private static List<Token> tokens(String text) {
        List<Token> result = new ArrayList<>();
        int n = text.length();
        long line = 1;
        for (int i = 0; i < n;) {
            char c = text.charAt(i);
            if (c == '\n') {
                ++line;
                ++i;
            } else if (Character.isWhitespace(c)) {
                ++i;
            } else if (text.startsWith("//", i)) {
                while (i < n && text.charAt(i) != '\n')
                    ++i;
            } else if (text.startsWith("/*", i) || text.startsWith("\"\"\"", i) || c == '"' || c == '\'') {
                String close = text.startsWith("/*", i) ? "*/" : text.startsWith("\"\"\"", i) ? "\"\"\"" : String.valueOf(c);
                boolean escapes = !close.equals("*/");
                boolean endsAtLineEnd = close.length() == 1;
                i += close.equals("*/") ? 2 : close.length();
                while (i < n && !text.startsWith(close, i)) {
                    if (text.charAt(i) == '\n') {
                        if (endsAtLineEnd)
                            break;
                        ++line;
                    }
                    i += escapes && text.charAt(i) == '\\' && i + 1 < n && text.charAt(i + 1) != '\n' ? 2 : 1;
                }
                if (i < n && text.startsWith(close, i))
                    i += close.length();
            } else if (Character.isJavaIdentifierPart(c)) {
                int start = i;
                while (i < n && (Character.isJavaIdentifierPart(text.charAt(i))
                        || (!Character.isJavaIdentifierStart(text.charAt(start)) && text.charAt(i) == '.')))
                    ++i;
                result.add(new Token(text.substring(start, i), line));
            } else {
                result.add(new Token(String.valueOf(c), line));
                ++i;
            }
        }
        return result;
    }
}
