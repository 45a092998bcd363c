import com.sun.tools.javac.api.ClientCodeWrapper;
import com.sun.tools.javac.util.JCDiagnostic;

import java.io.BufferedInputStream;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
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
import java.util.regex.Pattern;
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
 * </pre>
 *
 * file is empty for the sent text itself, else the path of another source file of the
 * program. An argument that is itself a diagnostic (javac nests them: "incompatible types:
 * possible lossy conversion") is written in place as its key followed by its own arguments.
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

    private OmbrelChecker(JavaCompiler compiler, PrintStream out) {
        this.compiler = compiler;
        // One file manager for the whole run keeps the JDK's own class index open between
        // checks, which is most of what makes a warm check fast.
        this.standardManager = compiler.getStandardFileManager(null, Locale.ENGLISH, StandardCharsets.UTF_8);
        this.out = out;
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
        for (String header; (header = readLine(in)) != null;) {
            String[] words = header.trim().split(" +");
            if (words.length == 0 || words[0].isEmpty())
                continue;
            String kind = words[0];
            int fields = kind.equals("check") ? 4 : kind.equals("compile") ? 5 : -1;
            String id = words.length > 1 ? words[1] : "0";
            int[] lengths = fields < 0 || words.length != 2 + fields ? null : lengths(words);
            if (lengths == null) {
                // Without valid lengths the rest of the stream cannot be framed: give up.
                out.print("fail " + id + "\tbad-request\n");
                out.flush();
                return;
            }
            byte[][] values = new byte[fields][];
            for (int i = 0; i < fields; ++i) {
                values[i] = in.readNBytes(lengths[i]);
                if (values[i].length != lengths[i])
                    return; // the editor went away mid-request
            }
            try {
                handle(id, values, kind.equals("compile"));
            } catch (RuntimeException | Error e) {
                out.print("fail " + id + "\t" + escape(String.valueOf(e)) + "\n");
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
        Collector collector = new Collector(id, source, lines);
        JavaCompiler.CompilationTask task =
                compiler.getTask(null, manager, collector, options, null, List.of(source));
        // Warnings alone do not stop a program from compiling.
        boolean ok = task.call() && lines.stream().noneMatch(line -> line.startsWith("diag " + id + "\terror\t"));
        for (String line : lines)
            out.print(line);
        out.print("done " + id + "\t" + (ok ? "ok" : "failed") + "\n");
    }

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

    // Trusted: javac hands the listener its own diagnostic objects, whose arguments we need.
    @ClientCodeWrapper.Trusted
    private final class Collector implements DiagnosticListener<JavaFileObject> {
        private final String id;
        private final SourceText source;
        private final List<String> lines;

        Collector(String id, SourceText source, List<String> lines) {
            this.id = id;
            this.source = source;
            this.lines = lines;
        }

        @Override
        public void report(Diagnostic<? extends JavaFileObject> d) {
            String kind;
            switch (d.getKind()) {
            case ERROR:
                kind = "error";
                break;
            case WARNING:
            case MANDATORY_WARNING:
                kind = "warning";
                break;
            default:
                return; // notes ("uses unchecked operations") say nothing a pupil can act on
            }
            JavaFileObject from = d.getSource();
            String file = from == null || from.toUri().equals(source.toUri()) ? "" : from.toUri().getPath();
            List<String> args = new ArrayList<>();
            if (d instanceof JCDiagnostic)
                flatten(((JCDiagnostic) d).getArgs(), args);
            // javac counts lines and columns from 1; a diagnostic with no place goes to the top.
            long line = Math.max(1, d.getLineNumber());
            long column = Math.max(1, d.getColumnNumber());
            lines.add(diagLine(id, kind, line, column, d.getCode(), d.getMessage(Locale.ENGLISH), file, args));
        }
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

    private static String readLine(InputStream in) throws IOException {
        ByteArrayOutputStream line = new ByteArrayOutputStream();
        for (int b; (b = in.read()) != -1;) {
            if (b == '\n')
                return line.toString(StandardCharsets.US_ASCII);
            line.write(b);
        }
        return line.size() > 0 ? line.toString(StandardCharsets.US_ASCII) : null;
    }

    private static int[] lengths(String[] words) {
        int[] lengths = new int[words.length - 2];
        try {
            for (int i = 0; i < lengths.length; ++i)
                lengths[i] = Integer.parseInt(words[2 + i]);
        } catch (NumberFormatException e) {
            return null;
        }
        for (int length : lengths)
            if (length < 0)
                return null;
        return lengths;
    }
}
