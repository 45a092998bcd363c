import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.ImportTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.NewClassTree;
import com.sun.source.tree.Tree;
import com.sun.source.util.JavacTask;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.Trees;
import com.sun.tools.javac.api.ClientCodeWrapper;
import com.sun.tools.javac.util.JCDiagnostic;

import java.io.BufferedInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.io.StringWriter;
import java.net.URI;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.Modifier;
import javax.lang.model.element.PackageElement;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.type.DeclaredType;
import javax.lang.model.type.TypeKind;
import javax.lang.model.type.TypeMirror;
import javax.lang.model.util.Elements;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticListener;
import javax.tools.FileObject;
import javax.tools.ForwardingJavaFileManager;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileManager;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.StandardLocation;
import javax.tools.ToolProvider;

/**
 * The editor's compile checker: a long-lived process that compiles what the editor sends with
 * the JDK's own compiler and answers with javac's diagnostics, so the pupil sees errors while
 * typing without a cold javac start for every check.
 *
 * <p>Requests on stdin, one header line followed by raw bytes whose lengths the header gives,
 * so names with blanks, tabs or line ends and text in any encoding travel unchanged:
 *
 * <pre>
 * check &lt;id&gt; &lt;file&gt; &lt;sourcepath&gt; &lt;classpath&gt; &lt;text&gt;\n  then the four fields' bytes
 * compile &lt;id&gt; &lt;file&gt; &lt;sourcepath&gt; &lt;classpath&gt; &lt;text&gt; &lt;outdir&gt;\n  then five
 * rename &lt;id&gt; &lt;file&gt; &lt;sourcepath&gt; &lt;classpath&gt; &lt;text&gt; &lt;offset&gt; &lt;newname&gt;\n  then six
 * tokens &lt;id&gt; &lt;text&gt;\n  then the text's bytes (see TokenStream)
 * symbol &lt;id&gt; &lt;file&gt; &lt;sourcepath&gt; &lt;classpath&gt; &lt;text&gt; &lt;offset&gt;\n  then five
 * members &lt;id&gt; &lt;file&gt; &lt;sourcepath&gt; &lt;classpath&gt; &lt;text&gt; &lt;offset&gt; &lt;mode&gt;\n  (see MemberCompletion)
 * </pre>
 *
 * The numbers after the id are byte lengths. Paths are UTF-8; the text is the editor's bytes,
 * read as UTF-8 like the editor's own compile does (-encoding utf8). "check" writes no class
 * file anywhere; "compile" writes the class files into outdir, with debugging information
 * (-g). "done ok" means the text compiled: no error, whatever the warnings.
 *
 * <p>Answers on stdout, UTF-8, one line each, fields separated by tabs, with backslash, tab,
 * LF and CR inside a field written as \\ \t \n \r:
 *
 * <pre>
 * diag &lt;id&gt; kind line column key message file arg...
 * done &lt;id&gt; ok|failed
 * fail &lt;id&gt; reason              (the request could not be handled)
 * site &lt;id&gt; start end           (rename: a place of the symbol, byte offsets of the text)
 * done &lt;id&gt; ok "" name | refused reason name   (rename; see docs/rename.md)
 * token &lt;id&gt; kind start end    (tokens: one per token, byte offsets of the text)
 * symbol &lt;id&gt; kind owner name signature paramtype...   then done &lt;id&gt; ok | none
 *                              (symbol: what the name at the offset means; docs/error-check.md)
 * </pre>
 *
 * file is empty for the sent text itself, else the path of another source file of the
 * program. An argument that is itself a diagnostic (javac nests them: "incompatible types:
 * possible lossy conversion") is written in place as its key followed by its own arguments.
 *
 * <p>After javac's arguments come the checker's own hints, each a name starting "ombrel." and
 * one value, found from javac's trees and scopes at the finding's place: the names in scope
 * nearest to one that cannot be found ("ombrel.did.you.mean" sum), the variants of a method
 * that none fit ("ombrel.signature" max(int,int)), the declared type of a variable without
 * a value ("ombrel.type" String)... When javac stops without a finding (its own stack
 * overflows on a very long "else if" chain), one row "ombrel.compiler.gave.up" names why.
 * Where the text uses a form that the running Java does not know (a compact source file on 17,
 * a disabled preview feature), one row "ombrel.java.too.old" replaces javac's (see
 * JavaVersionCheck).
 */
public final class OmbrelChecker {

    // Lint categories that catch real beginner mistakes: "if (x);" and a switch case that
    // falls into the next one. The rest (serial, rawtypes, cast...) would bury the pupil's
    // Swing and ArrayList programs in warnings they cannot act on.
    private static final List<String> BASE_OPTIONS =
            List.of("-proc:none", "-implicit:class", "-encoding", "UTF-8", "-Xlint:empty,fallthrough,divzero",
                    "-Xmaxerrs", "100", "-Xmaxwarns", "100");

    private static final Pattern QUALIFIED = Pattern.compile("\\b(?:[a-z_$][\\w$]*\\.)+([A-Z][\\w$]*)");

    private final JavaCompiler compiler;
    private final StandardJavaFileManager standardManager;
    private final PrintStream out;
    private final MemberCompletion members;

    private OmbrelChecker(JavaCompiler compiler, PrintStream out) {
        this.compiler = compiler;
        // One file manager for the whole run keeps the JDK's own class index open between
        // checks, which is most of what makes a warm check fast.
        this.standardManager = compiler.getStandardFileManager(null, Locale.ENGLISH, StandardCharsets.UTF_8);
        this.out = out;
        this.members = new MemberCompletion(compiler, standardManager, BASE_OPTIONS);
    }

    public static void main(String[] args) throws IOException {
        PrintStream out = new PrintStream(new java.io.FileOutputStream(java.io.FileDescriptor.out), false,
                StandardCharsets.UTF_8);
        // javac or the pupil's own code must never write into the protocol stream.
        System.setOut(new PrintStream(OutputStream.nullOutputStream()));
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            out.print("fail 0\tno-compiler\n");
            out.flush();
            System.exit(2);
        }
        new OmbrelChecker(compiler, out).serve(new BufferedInputStream(System.in, 1 << 16));
    }

    private void serve(InputStream in) throws IOException {
        IdleMemory memory = new IdleMemory();
        for (HelperRequest request; (request = HelperRequest.next(in)) != null; memory.idle()) {
            memory.busy();
            int fields = request.verb.equals("check") ? 4
                    : request.verb.equals("compile") || request.verb.equals("symbol") ? 5
                    : request.verb.equals("rename") || request.verb.equals("members") ? 6
                    : request.verb.equals("tokens") ? 1 : -1;
            if (!request.framed() || request.fields.length != fields) {
                // Without valid lengths the rest of the stream cannot be framed: give up.
                out.print("fail " + request.id + "\tbad-request\n");
                out.flush();
                return;
            }
            try {
                if (request.verb.equals("rename"))
                    rename(request.id, request.fields);
                else if (request.verb.equals("tokens"))
                    TokenStream.answer(compiler, request.id, request.fields[0], out);
                else if (request.verb.equals("symbol"))
                    symbol(request.id, request.fields);
                else if (request.verb.equals("members"))
                    members.answer(request.id, request.fields).forEach(out::print);
                else
                    handle(request.id, request.fields, request.verb.equals("compile"));
            } catch (RuntimeException | Error e) {
                out.print("fail " + request.id + "\t" + escape(String.valueOf(e)) + "\n");
            }
            out.flush();
        }
    }

    private void handle(String id, byte[][] values, boolean compile) throws IOException {
        String file = new String(values[0], StandardCharsets.UTF_8);
        String sourcePath = new String(values[1], StandardCharsets.UTF_8);
        String classPath = new String(values[2], StandardCharsets.UTF_8);
        byte[] text = values[3];

        List<String> options = new ArrayList<>(BASE_OPTIONS);
        options.add("-sourcepath");
        options.add(sourcePath);
        options.add("-classpath");
        options.add(classPath);
        JavaFileManager manager = standardManager;
        if (compile) {
            // The class files are run: line numbers and local variable names let a crash be
            // told at the pupil's line and name the variable that was null.
            options.add("-g");
            standardManager.setLocation(StandardLocation.CLASS_OUTPUT,
                    List.of(new File(new String(values[4], StandardCharsets.UTF_8))));
        } else {
            manager = new DiscardingFileManager(standardManager);
        }

        SourceText source = new SourceText(file, text);
        List<String> lines = new ArrayList<>();
        source.reportBadBytes(id, lines);
        Collector collector = new Collector(source);
        // javac writes its own crash ("An exception has occurred in the compiler") here.
        StringWriter javacLog = new StringWriter();
        JavacTask task = (JavacTask) compiler.getTask(javacLog, manager, collector, options, null, List.of(source));
        // javac gives up on a text it cannot hold (a long "else if" chain overflows its
        // stack): it throws, or writes its crash and returns with no finding at all.
        String gaveUp = null;
        try {
            Iterable<? extends CompilationUnitTree> units = task.parse();
            task.analyze();
            if (hasErrors(collector))
                new Hints(task, units, source).addTo(collector.findings);
            // After the hints: where the running Java does not know a form the text uses, its
            // one row replaces javac's, and it needs no hint.
            JavaVersionCheck.review(collector.findings, source.chars, source.toUri(), units, Trees.instance(task),
                    mainClassOf(file));
            if (!hasErrors(collector) && compile && crashIn(javacLog) == null)
                task.generate(); // warnings alone do not stop a program from compiling
        } catch (IllegalStateException e) {
            gaveUp = (e.getCause() != null ? e.getCause() : e).getClass().getSimpleName();
        }
        if (gaveUp == null && !hasErrors(collector))
            gaveUp = crashIn(javacLog);
        for (Finding f : collector.findings)
            lines.add(diagLine(id, f.kind, f.line, f.column, f.key, f.message, f.file, f.args));
        if (gaveUp != null && !hasErrors(collector))
            lines.add(diagLine(id, "error", 1, 1, "ombrel.compiler.gave.up", "the compiler could not finish: " + gaveUp,
                    "", List.of(gaveUp)));
        boolean ok = lines.stream().noneMatch(line -> line.startsWith("diag " + id + "\terror\t"));
        for (String line : lines)
            out.print(line);
        out.print("done " + id + "\t" + (ok ? "ok" : "failed") + "\n");
    }

    /** The class the launcher starts: the file's name less ".java". */
    private static String mainClassOf(String file) {
        String name = new File(file).getName();
        return name.endsWith(".java") ? name.substring(0, name.length() - 5) : name;
    }

    /** A request's byte offset field (decimal ASCII); -1 when it is not a number. */
    static int offsetField(byte[] value) {
        try {
            return Integer.parseInt(new String(value, StandardCharsets.US_ASCII).trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    /**
     * The places of the symbol at a byte offset of the text: its declaration and every use,
     * found in javac's attributed trees of the text as "check" compiles it. A text with errors
     * is not renamed in: javac may not have attributed every use. An empty new name asks
     * whether the symbol can be renamed at all: the answer is then "invalid" at best.
     */
    private void rename(String id, byte[][] values) throws IOException {
        String file = new String(values[0], StandardCharsets.UTF_8);
        byte[] text = values[3];
        String newName = new String(values[5], StandardCharsets.UTF_8);
        int offset = offsetField(values[4]);
        List<String> options = new ArrayList<>(BASE_OPTIONS);
        options.addAll(List.of("-sourcepath", new String(values[1], StandardCharsets.UTF_8), "-classpath",
                new String(values[2], StandardCharsets.UTF_8)));
        SourceText source = new SourceText(file, text);
        List<String> bad = new ArrayList<>();
        source.reportBadBytes(id, bad);
        Collector collector = new Collector(source);
        JavacTask task = (JavacTask) compiler.getTask(new StringWriter(), new DiscardingFileManager(standardManager),
                collector, options, null, List.of(source));
        CompilationUnitTree unit = null;
        try {
            for (CompilationUnitTree u : task.parse())
                if (u.getSourceFile().toUri().equals(source.toUri()))
                    unit = u;
            task.analyze();
        } catch (IllegalStateException e) {
            unit = null;
        }
        String chars = source.getCharContent(true).toString();
        // A public class in a file of another name is attributed all the same, and renaming it
        // after the file is how the pupil mends that error.
        boolean errors = collector.findings.stream().anyMatch(
                f -> f.kind.equals("error") && !f.key.equals("compiler.err.class.public.should.be.in.file"));
        if (unit == null || !bad.isEmpty() || errors || offset < 0 || offset > text.length) {
            out.print("done " + id + "\trefused\tnot.attributed\t" + escape(wordAt(chars, charIndex(text, offset)))
                    + "\n");
            return;
        }
        RenameSites found = RenameSites.find(Trees.instance(task), task.getElements(), unit, chars,
                charIndex(text, offset), newName, new File(file).getName());
        if (found.refusal != null) {
            out.print("done " + id + "\trefused\t" + found.refusal + "\t" + escape(found.name) + "\n");
            return;
        }
        int[] bytesBefore = byteOffsets(chars);
        for (int[] site : found.sites)
            out.print("site " + id + "\t" + bytesBefore[site[0]] + "\t" + bytesBefore[site[1]] + "\n");
        out.print("done " + id + "\tok\t\t" + escape(found.name) + "\n");
    }

    /**
     * What the name at a byte offset of the text means (SymbolAt), from the text attributed as
     * "check" does it; errors elsewhere in the text do not stop it.
     */
    private void symbol(String id, byte[][] values) throws IOException {
        String file = new String(values[0], StandardCharsets.UTF_8);
        int offset = offsetField(values[4]);
        List<String> options = new ArrayList<>(BASE_OPTIONS);
        options.addAll(List.of("-sourcepath", new String(values[1], StandardCharsets.UTF_8), "-classpath",
                new String(values[2], StandardCharsets.UTF_8)));
        SourceText source = new SourceText(file, values[3]);
        JavacTask task = (JavacTask) compiler.getTask(new StringWriter(), new DiscardingFileManager(standardManager),
                new Collector(source), options, null, List.of(source));
        SymbolAt found = null;
        try {
            for (CompilationUnitTree u : task.parse())
                if (u.getSourceFile().toUri().equals(source.toUri())) {
                    task.analyze();
                    if (offset >= 0 && offset <= values[3].length)
                        found = SymbolAt.find(Trees.instance(task), task.getElements(), task.getTypes(), u,
                                source.chars, charIndex(values[3], offset));
                }
        } catch (IllegalStateException e) {
            found = null;
        }
        if (found == null || found.kind == null) {
            out.print("done " + id + "\tnone\n");
            return;
        }
        StringBuilder line = new StringBuilder("symbol ").append(id);
        for (String field : List.of(found.kind, found.owner, found.name, found.signature))
            line.append('\t').append(escape(field));
        for (String param : found.params)
            line.append('\t').append(escape(param));
        out.print(line.append('\n'));
        out.print("done " + id + "\tok\n");
    }

    /** The char index of a byte offset of UTF-8 text (an offset inside a sequence counts as its start). */
    private static int charIndex(byte[] text, int offset) {
        if (offset <= 0)
            return 0;
        return new String(text, 0, Math.min(offset, text.length), StandardCharsets.UTF_8).length();
    }

    /** For each char index, the byte offset of that char in the text's UTF-8. */
    private static int[] byteOffsets(String chars) {
        int[] offsets = new int[chars.length() + 1];
        int bytes = 0;
        for (int i = 0; i < chars.length(); ++i) {
            offsets[i] = bytes;
            char c = chars.charAt(i);
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : Character.isSurrogate(c) ? 2 : 3;
        }
        offsets[chars.length()] = bytes;
        return offsets;
    }

    /** The name around a char index, for a refusal that has no symbol to name. */
    private static String wordAt(String chars, int at) {
        int start = Math.min(at, chars.length()), end = start;
        while (start > 0 && Character.isJavaIdentifierPart(chars.charAt(start - 1)))
            --start;
        while (end < chars.length() && Character.isJavaIdentifierPart(chars.charAt(end)))
            ++end;
        return chars.substring(start, end);
    }

    private static boolean hasErrors(Collector collector) {
        return collector.findings.stream().anyMatch(f -> f.kind.equals("error"));
    }

    /** The simple name of what javac's crash report says was thrown; null without one. */
    private static String crashIn(StringWriter javacLog) {
        Matcher crash = JAVAC_CRASH.matcher(javacLog.toString());
        return crash.find() ? crash.group(1) : null;
    }

    private static final Pattern JAVAC_CRASH =
            Pattern.compile("(?m)^(?:[\\w$]+\\.)*([\\w$]*(?:Error|Exception))(?::.*)?$");

    /** The sent text under the file's own name, so a public class must match it as on disk. */
    private static final class SourceText extends SimpleJavaFileObject {
        private final byte[] bytes;
        private final String chars;

        SourceText(String file, byte[] bytes) {
            super(new File(file).getAbsoluteFile().toURI(), Kind.SOURCE);
            this.bytes = bytes;
            CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder()
                    .onMalformedInput(CodingErrorAction.REPLACE)
                    .onUnmappableCharacter(CodingErrorAction.REPLACE);
            String decoded;
            try {
                decoded = decoder.decode(ByteBuffer.wrap(bytes)).toString();
            } catch (CharacterCodingException e) {
                decoded = "";
            }
            chars = decoded;
        }

        @Override
        public CharSequence getCharContent(boolean ignoreEncodingErrors) {
            return chars;
        }

        /**
         * Bytes that are not UTF-8 (a cp1251 file) cannot reach javac as they are: it gets
         * them replaced, and the first such byte of each line is reported in javac's words.
         */
        void reportBadBytes(String id, List<String> lines) {
            int line = 1, column = 1;
            int reportedLine = 0;
            for (int i = 0; i < bytes.length;) {
                int b = bytes[i] & 0xff;
                int length = sequenceLength(i);
                if (length == 0) {
                    if (reportedLine != line) {
                        reportedLine = line;
                        String hex = String.format("%02X", b);
                        lines.add(diagLine(id, "error", line, column, "compiler.err.illegal.char.for.encoding",
                                "unmappable character (0x" + hex + ") for encoding UTF-8", "",
                                List.of(hex, "UTF-8")));
                    }
                    ++i;
                    ++column;
                    continue;
                }
                if (b == '\n' || (b == '\r' && (i + 1 >= bytes.length || bytes[i + 1] != '\n'))) {
                    ++line;
                    column = 1;
                } else if (b == '\t') {
                    column = (column - 1) / 8 * 8 + 8 + 1; // as javac counts a tab
                } else if (b != '\r') {
                    column += length == 4 ? 2 : 1;
                }
                i += length;
            }
        }

        /** The length of the well-formed UTF-8 sequence at i, or 0 when it is malformed. */
        private int sequenceLength(int i) {
            int b = bytes[i] & 0xff;
            int length = b < 0x80 ? 1 : b >= 0xc2 && b < 0xe0 ? 2 : b >= 0xe0 && b < 0xf0 ? 3
                    : b >= 0xf0 && b < 0xf5 ? 4 : 0;
            if (length <= 1 || i + length > bytes.length)
                return length == 1 ? 1 : 0;
            for (int k = 1; k < length; ++k)
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return 0;
            int second = bytes[i + 1] & 0xff;
            if ((b == 0xe0 && second < 0xa0) || (b == 0xed && second >= 0xa0) || (b == 0xf0 && second < 0x90)
                    || (b == 0xf4 && second >= 0x90))
                return 0;
            return length;
        }
    }

    /** Class files of a check go nowhere: the pupil's folder stays exactly as it was. */
    private static final class DiscardingFileManager extends ForwardingJavaFileManager<JavaFileManager> {
        DiscardingFileManager(JavaFileManager inner) {
            super(inner);
        }

        @Override
        public JavaFileObject getJavaFileForOutput(Location location, String className, JavaFileObject.Kind kind,
                FileObject sibling) {
            return new SimpleJavaFileObject(URI.create("mem:///" + className.replace('.', '/') + kind.extension),
                    kind) {
                @Override
                public OutputStream openOutputStream() {
                    return OutputStream.nullOutputStream();
                }
            };
        }

        @Override
        public FileObject getFileForOutput(Location location, String packageName, String relativeName,
                FileObject sibling) {
            return getJavaFileForOutput(location, packageName + "." + relativeName, JavaFileObject.Kind.OTHER,
                    sibling);
        }
    }

    /** One finding of javac, kept until the hints are known. */
    static final class Finding {
        String kind, key, message, file;
        long line, column;
        List<String> args = new ArrayList<>();
        JCDiagnostic diagnostic;

        void hint(String name, String value) {
            args.add(name);
            args.add(value);
        }
    }

    // Trusted: javac hands the listener its own diagnostic objects, whose arguments we need.
    @ClientCodeWrapper.Trusted
    private static final class Collector implements DiagnosticListener<JavaFileObject> {
        private final SourceText source;
        final List<Finding> findings = new ArrayList<>();

        Collector(SourceText source) {
            this.source = source;
        }

        @Override
        public void report(Diagnostic<? extends JavaFileObject> d) {
            Finding f = new Finding();
            switch (d.getKind()) {
            case ERROR:
                f.kind = "error";
                break;
            case WARNING:
            case MANDATORY_WARNING:
                f.kind = "warning";
                break;
            default:
                return; // notes ("uses unchecked operations") say nothing a pupil can act on
            }
            JavaFileObject from = d.getSource();
            f.file = from == null || from.toUri().equals(source.toUri()) ? "" : from.toUri().getPath();
            f.key = d.getCode();
            f.message = d.getMessage(Locale.ENGLISH);
            // javac counts lines and columns from 1; a diagnostic with no place goes to the top.
            f.line = Math.max(1, d.getLineNumber());
            f.column = Math.max(1, d.getColumnNumber());
            if (d instanceof JCDiagnostic) {
                f.diagnostic = (JCDiagnostic) d;
                Object[] args = f.diagnostic.getArgs();
                flatten(args, f.args);
                argumentHints(f, args);
            }
            findings.add(f);
        }
    }

    /** Hints that javac's own arguments already hold. */
    private static void argumentHints(Finding f, Object[] args) {
        switch (f.key) {
        case "compiler.err.var.might.not.have.been.initialized":
            if (args.length > 0 && args[0] instanceof VariableElement)
                f.hint("ombrel.type", render(((VariableElement) args[0]).asType()));
            break;
        case "compiler.err.illegal.char":
            // javac writes the character as a Java escape; the pupil must see the character.
            if (f.args.size() > 0 && f.args.get(0).matches("\\\\u[0-9a-fA-F]{4}")) {
                char c = (char) Integer.parseInt(f.args.get(0).substring(2), 16);
                boolean invisible = Character.isWhitespace(c) || Character.isSpaceChar(c)
                        || Character.getType(c) == Character.FORMAT;
                if (invisible)
                    f.hint("ombrel.invisible", String.format("U+%04X", (int) c));
                else
                    f.args.set(0, String.valueOf(c));
            }
            break;
        case "compiler.err.cant.assign.val.to.var":
        case "compiler.err.cant.assign.val.to.final.var":
            // A record's fields are final without the word: the pupil needs to hear "record".
            for (Object arg : args)
                if (arg instanceof VariableElement) {
                    Element owner = ((VariableElement) arg).getEnclosingElement();
                    if (owner != null && owner.getKind().name().equals("RECORD"))
                        f.hint("ombrel.record.field", owner.getSimpleName().toString());
                }
            break;
        case "compiler.err.cant.apply.symbols":
            if (f.diagnostic instanceof JCDiagnostic.MultilineDiagnostic) {
                String hint = f.args.contains("kindname.constructor") ? "ombrel.constructor.signature"
                        : "ombrel.signature";
                for (JCDiagnostic sub : ((JCDiagnostic.MultilineDiagnostic) f.diagnostic).getSubdiagnostics())
                    for (Object arg : sub.getArgs())
                        if (arg instanceof ExecutableElement)
                            f.hint(hint, render(arg));
            }
            break;
        default:
            break;
        }
    }

    /**
     * Hints from javac's trees and scopes at a finding's place: what is in scope there, what a
     * value's type has, what the text at the place looks like.
     */
    private static final class Hints {
        private static final Pattern MODIFIERS =
                Pattern.compile("^(public|private|protected|static|final|abstract|synchronized)\\b");
        private static final Pattern METHOD_HEAD = Pattern.compile(
                "^(?:(?:public|private|protected|static|final|abstract|synchronized)\\s+)+[\\w$<>\\[\\],. ]+?\\s+[\\w$]+\\s*\\(");

        private final Trees trees;
        private final Elements elements;
        private final SourceText source;
        private CompilationUnitTree unit;

        Hints(JavacTask task, Iterable<? extends CompilationUnitTree> units, SourceText source) {
            this.trees = Trees.instance(task);
            this.elements = task.getElements();
            this.source = source;
            for (CompilationUnitTree u : units)
                if (u.getSourceFile().toUri().equals(source.toUri()))
                    unit = u;
        }

        void addTo(List<Finding> findings) {
            // Each hint attributes its method again; the first findings are the ones read, and a
            // text full of errors must still be answered while the pupil types.
            int budget = 20;
            for (Finding f : findings) {
                if (!f.file.isEmpty() || f.diagnostic == null || f.diagnostic.getPosition() < 0)
                    continue;
                if (--budget < 0)
                    break;
                try {
                    add(f, (int) f.diagnostic.getPosition());
                } catch (RuntimeException | Error e) {
                    // A hint helps; its failure must never cost the finding itself.
                }
            }
        }

        private void add(Finding f, int pos) {
            if (f.key.equals("compiler.err.illegal.start.of.expr")) {
                textHints(f, pos);
                return;
            }
            if (f.key.equals("compiler.err.method.does.not.override.superclass") && unit != null) {
                overrideHints(f, pos);
                return;
            }
            boolean cantResolve = f.key.startsWith("compiler.err.cant.resolve");
            boolean noPackage = f.key.equals("compiler.err.doesnt.exist");
            boolean nonStatic = f.key.equals("compiler.err.non-static.cant.be.ref");
            if (unit == null || !(cantResolve || noPackage || nonStatic))
                return;
            TreePath path = pathAt(pos);
            if (path == null)
                return;
            Tree leaf = path.getLeaf();
            if (nonStatic) {
                if (f.args.contains("this") && leaf.getKind() == Tree.Kind.NEW_CLASS)
                    f.hint("ombrel.new.inner", ((NewClassTree) leaf).getIdentifier().toString());
                return;
            }
            if (noPackage) {
                for (TreePath p = path; p != null; p = p.getParentPath())
                    if (p.getLeaf() instanceof ImportTree)
                        return; // a misspelt import is told as such
                // "system.out": javac took the unknown name for a package.
                String name = f.args.isEmpty() ? "" : f.args.get(0);
                f.hint("ombrel.in.code", name);
                Names names = namesInScope(path, true);
                Set<String> all = new TreeSet<>(names.types);
                all.addAll(names.variables);
                suggest(f, name, all);
                return;
            }
            if (f.args.size() < 2)
                return;
            String kind = f.args.get(0), name = f.args.get(1);
            Names names = null;
            if (leaf instanceof MemberSelectTree && ((MemberSelectTree) leaf).getIdentifier().contentEquals(name))
                names = membersOf(new TreePath(path, ((MemberSelectTree) leaf).getExpression()), path);
            if (names == null)
                names = namesInScope(path, kind.equals("kindname.class"));
            switch (kind) {
            case "kindname.variable":
                if (names.methods.contains(name))
                    f.hint("ombrel.is.method", name);
                else
                    suggest(f, name, names.variables);
                break;
            case "kindname.method":
                if (names.variables.contains(name))
                    f.hint("ombrel.is.field", name);
                else
                    suggest(f, name, names.methods);
                break;
            case "kindname.class":
                String imported = importFor(name);
                if (imported != null)
                    f.hint("ombrel.import", imported);
                else
                    suggest(f, name, names.types);
                break;
            default:
                break;
            }
        }

        /**
         * The packages whose classes pupils use most and forget to import; not java.awt, whose
         * Point, Color and List are names pupils give classes of their own.
         */
        private static final List<String> COMMON_PACKAGES = List.of("java.util", "java.io", "java.math",
                "java.nio.file", "java.time", "java.util.function", "java.util.stream", "java.text", "javax.swing",
                "java.awt.event");

        /** The import that makes a class known by this simple name, or null. */
        private String importFor(String name) {
            for (String pkg : COMMON_PACKAGES) {
                TypeElement type = elements.getTypeElement(pkg + "." + name);
                if (type != null && type.getModifiers().contains(Modifier.PUBLIC))
                    return type.getQualifiedName().toString();
            }
            return null;
        }

        /** A method marked @Override that overrides nothing: the supertypes' methods near its name. */
        private void overrideHints(Finding f, int pos) {
            TreePath path = pathAt(pos);
            while (path != null && path.getLeaf().getKind() != Tree.Kind.METHOD)
                path = path.getParentPath();
            if (path == null)
                return;
            Element method = trees.getElement(path);
            if (method == null || !(method.getEnclosingElement() instanceof TypeElement))
                return;
            Set<String> inherited = new TreeSet<>();
            for (Element e : elements.getAllMembers((TypeElement) method.getEnclosingElement()))
                if (e.getKind() == ElementKind.METHOD && !e.getEnclosingElement().equals(method.getEnclosingElement()))
                    inherited.add(e.getSimpleName().toString());
            suggest(f, method.getSimpleName().toString(), inherited);
        }

        /** What the text at the place shows about an expression that cannot start there. */
        private void textHints(Finding f, int pos) {
            String rest = source.chars.substring(pos, Math.min(source.chars.length(), pos + 300));
            Matcher modifier = MODIFIERS.matcher(rest);
            if (modifier.find()) {
                if (METHOD_HEAD.matcher(rest).find())
                    f.hint("ombrel.method.in.method", "");
                else
                    f.hint("ombrel.modifier", modifier.group(1));
            } else if (rest.startsWith("{")) {
                f.hint("ombrel.array.braces", "");
            } else if (!rest.isEmpty() && ";)]},".indexOf(rest.charAt(0)) >= 0) {
                f.hint("ombrel.value.missing", rest.substring(0, 1));
            }
        }

        /** The innermost tree of the sent text that holds the position. */
        private TreePath pathAt(long pos) {
            SourcePositions positions = trees.getSourcePositions();
            TreePath[] found = {null};
            new TreePathScanner<Void, Void>() {
                @Override
                public Void scan(Tree tree, Void unused) {
                    if (tree == null)
                        return null;
                    long start = positions.getStartPosition(unit, tree);
                    long end = positions.getEndPosition(unit, tree);
                    // The implicit class of a compact source file has no end of its own
                    // (javac 25 gives -1): it holds whatever lies after its start.
                    if (end == Diagnostic.NOPOS && tree.getKind() == Tree.Kind.CLASS)
                        end = Long.MAX_VALUE;
                    if (start <= pos && pos < end) {
                        found[0] = new TreePath(getCurrentPath(), tree);
                        super.scan(tree, unused);
                    }
                    return null;
                }
            }.scan(new TreePath(unit), null);
            return found[0];
        }

        private static final class Names {
            final Set<String> variables = new TreeSet<>();
            final Set<String> methods = new TreeSet<>();
            final Set<String> types = new TreeSet<>();

            void add(Element e) {
                String name = e.getSimpleName().toString();
                if (name.isEmpty() || name.equals("<init>") || name.equals("<clinit>"))
                    return;
                ElementKind kind = e.getKind();
                if (kind.isField() || kind == ElementKind.LOCAL_VARIABLE || kind == ElementKind.PARAMETER
                        || kind == ElementKind.EXCEPTION_PARAMETER || kind == ElementKind.RESOURCE_VARIABLE)
                    variables.add(name);
                else if (kind == ElementKind.METHOD)
                    methods.add(name);
                else if (kind.isClass() || kind.isInterface())
                    types.add(name);
            }
        }

        /** Everything a plain name may mean at the place: locals, members, classes. */
        private Names namesInScope(TreePath path, boolean withTypes) {
            Names names = new Names();
            Set<TypeElement> seen = new java.util.HashSet<>();
            for (com.sun.source.tree.Scope s = trees.getScope(path); s != null; s = s.getEnclosingScope()) {
                for (Element e : s.getLocalElements())
                    names.add(e);
                TypeElement type = s.getEnclosingClass();
                if (type != null && seen.add(type))
                    for (Element e : elements.getAllMembers(type))
                        names.add(e);
            }
            if (!withTypes)
                return names;
            for (Tree t : unit.getTypeDecls()) {
                Element e = trees.getElement(new TreePath(new TreePath(unit), t));
                if (e != null)
                    names.add(e);
            }
            for (ImportTree i : unit.getImports()) {
                String imported = i.getQualifiedIdentifier().toString();
                if (!i.isStatic() && !imported.endsWith(".*"))
                    names.types.add(imported.substring(imported.lastIndexOf('.') + 1));
            }
            PackageElement lang = elements.getPackageElement("java.lang");
            if (lang != null)
                for (Element e : lang.getEnclosedElements())
                    if (e.getModifiers().contains(Modifier.PUBLIC))
                        names.add(e);
            return names;
        }

        /** The members a value of the site's type offers at the place; null when it has no type. */
        private Names membersOf(TreePath site, TreePath place) {
            TypeMirror type = trees.getTypeMirror(site);
            if (type == null)
                return null;
            Names names = new Names();
            if (type.getKind() == TypeKind.ARRAY) {
                names.variables.add("length");
                names.methods.add("clone");
                type = elements.getTypeElement("java.lang.Object").asType();
            }
            if (type.getKind() != TypeKind.DECLARED)
                return names.variables.isEmpty() ? null : names;
            com.sun.source.tree.Scope scope = trees.getScope(place);
            TypeElement element = (TypeElement) ((DeclaredType) type).asElement();
            for (Element e : elements.getAllMembers(element))
                if (trees.isAccessible(scope, e, (DeclaredType) type))
                    names.add(e);
            return names;
        }
    }

    /** The names nearest to the unknown one: the same but for case first, then a slip or two. */
    private static void suggest(Finding f, String name, Set<String> candidates) {
        int best = Integer.MAX_VALUE;
        List<String> nearest = new ArrayList<>();
        for (String candidate : candidates) {
            if (candidate.equals(name))
                continue;
            int distance = candidate.equalsIgnoreCase(name) ? 0
                    : distance(candidate.toLowerCase(Locale.ROOT), name.toLowerCase(Locale.ROOT));
            // One slip in a short name, two in a long one; in a name of one or two letters any
            // other name is one slip away, so only case counts.
            int allowed = name.length() <= 2 ? 0 : name.length() <= 5 ? 1 : 2;
            if (distance > allowed || distance > best)
                continue;
            if (distance < best) {
                best = distance;
                nearest.clear();
            }
            nearest.add(candidate);
        }
        for (String candidate : nearest.subList(0, Math.min(3, nearest.size())))
            f.hint("ombrel.did.you.mean", candidate);
    }

    /** Edits between two names, a swap of neighbours counting as one (optimal string alignment). */
    static int distance(String a, String b) {
        int[][] d = new int[a.length() + 1][b.length() + 1];
        for (int i = 0; i <= a.length(); ++i)
            d[i][0] = i;
        for (int j = 0; j <= b.length(); ++j)
            d[0][j] = j;
        for (int i = 1; i <= a.length(); ++i)
            for (int j = 1; j <= b.length(); ++j) {
                int cost = a.charAt(i - 1) == b.charAt(j - 1) ? 0 : 1;
                d[i][j] = Math.min(Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1), d[i - 1][j - 1] + cost);
                if (i > 1 && j > 1 && a.charAt(i - 1) == b.charAt(j - 2) && a.charAt(i - 2) == b.charAt(j - 1))
                    d[i][j] = Math.min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[a.length()][b.length()];
    }

    private static void flatten(Object[] values, List<String> into) {
        for (Object value : values) {
            if (value instanceof JCDiagnostic) {
                JCDiagnostic nested = (JCDiagnostic) value;
                into.add(nested.getCode());
                flatten(nested.getArgs(), into);
            } else {
                into.add(render(value));
            }
        }
    }

    /** An argument as the pupil would write it: simple class names, no quotes around tokens. */
    private static String render(Object value) {
        if (value == null)
            return "";
        if (value instanceof Collection<?>) {
            List<String> parts = new ArrayList<>();
            for (Object part : (Collection<?>) value)
                parts.add(render(part));
            return String.join(",", parts);
        }
        if (value instanceof Object[])
            return render(List.of((Object[]) value));
        String text = String.valueOf(value);
        if (value instanceof javax.lang.model.element.Element || value instanceof javax.lang.model.type.TypeMirror)
            text = QUALIFIED.matcher(text).replaceAll("$1");
        if (text.length() >= 2 && text.startsWith("'") && text.endsWith("'"))
            text = text.substring(1, text.length() - 1);
        return text;
    }

    private static String diagLine(String id, String kind, long line, long column, String key, String message,
            String file, List<String> args) {
        StringBuilder b = new StringBuilder("diag ").append(id);
        for (String field : List.of(kind, Long.toString(line), Long.toString(column), key, message, file))
            b.append('\t').append(escape(field));
        for (String arg : args)
            b.append('\t').append(escape(arg));
        return b.append('\n').toString();
    }

    private static String escape(String value) {
        StringBuilder b = new StringBuilder(value.length());
        for (int i = 0; i < value.length(); ++i) {
            char c = value.charAt(i);
            switch (c) {
            case '\\':
                b.append("\\\\");
                break;
            case '\t':
                b.append("\\t");
                break;
            case '\n':
                b.append("\\n");
                break;
            case '\r':
                b.append("\\r");
                break;
            default:
                b.append(c);
            }
        }
        return b.toString();
    }
}
