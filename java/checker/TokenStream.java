import com.sun.tools.javac.api.BasicJavacTask;
import com.sun.tools.javac.parser.Scanner;
import com.sun.tools.javac.parser.ScannerFactory;
import com.sun.tools.javac.parser.Tokens.Token;
import com.sun.tools.javac.parser.Tokens.TokenKind;
import com.sun.tools.javac.util.Context;
import com.sun.tools.javac.util.Log;
import java.io.PrintStream;
import java.io.StringWriter;
import java.net.URI;
import java.util.List;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;

/**
 * The "tokens" request: the text's tokens as javac's own scanner reads them on the running
 * Java, comments and blanks left out, each with javac's name of its kind (IDENTIFIER,
 * INTLITERAL, LBRACE, PUBLIC...) and its byte range in the text. The class check compares
 * works by these kinds, so a name or a number changed changes nothing, and a form only a newer
 * Java knows is read as the Java the teacher chose reads it.
 *
 * <pre>
 * token &lt;id&gt; kind start end    (one per token, byte offsets [start, end) of the text)
 * done &lt;id&gt; ok
 * </pre>
 */
final class TokenStream {
    /** One compiler context for the checker's life: the scanner's tables are made once. */
    private static ScannerFactory scanners;
    private static Log log;

    private TokenStream() {
    }

    static void answer(JavaCompiler compiler, String id, byte[] text, PrintStream out) {
        if (scanners == null) {
            // A task of no files, its findings dropped: only its context is wanted, which
            // holds the scanner's options and source level as this Java has them.
            BasicJavacTask task = (BasicJavacTask) compiler.getTask(new StringWriter(), null, d -> {
            }, List.of("-proc:none"), null, List.of());
            Context context = task.getContext();
            scanners = ScannerFactory.instance(context);
            log = Log.instance(context);
        }
        Decoded source = new Decoded(text);
        StringBuilder lines = new StringBuilder(text.length * 2);
        // The scanner reports an unclosed string or comment at its place in the file being
        // read, and there must be one; the report itself goes nowhere. It goes on after it,
        // with an ERROR token where the text cannot be read.
        JavaFileObject before = log.useSource(new Text(source.chars));
        try {
            Scanner scanner = scanners.newScanner(source.chars, false);
            for (scanner.nextToken(); scanner.token().kind != TokenKind.EOF; scanner.nextToken()) {
                Token token = scanner.token();
                int start = Math.max(0, Math.min(token.pos, source.chars.length()));
                int end = Math.max(start, Math.min(token.endPos, source.chars.length()));
                lines.append("token ").append(id).append('\t').append(token.kind.name()).append('\t')
                        .append(source.bytesBefore[start]).append('\t').append(source.bytesBefore[end])
                        .append('\n');
            }
        } finally {
            log.useSource(before);
        }
        out.print(lines);
        out.print("done " + id + "\tok\n");
    }

    /** The text as the file the scanner's reports name. */
    private static final class Text extends SimpleJavaFileObject {
        private final String chars;

        Text(String chars) {
            super(URI.create("string:///Main.java"), Kind.SOURCE);
            this.chars = chars;
        }

        @Override
        public CharSequence getCharContent(boolean ignoreEncodingErrors) {
            return chars;
        }
    }

    /**
     * The text as chars, a byte that is not UTF-8 (a cp1251 letter) read as one U+FFFD, and
     * for each char the offset of its first byte, so every position names the bytes the
     * editor holds.
     */
    private static final class Decoded {
        final String chars;
        final int[] bytesBefore;

        Decoded(byte[] text) {
            StringBuilder b = new StringBuilder(text.length);
            int[] before = new int[text.length + 1];
            int i = 0;
            while (i < text.length) {
                int lead = text[i] & 0xff;
                int length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                        : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
                int code = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
                for (int k = 1; k < length; ++k) {
                    int next = i + k < text.length ? text[i + k] & 0xff : 0;
                    if ((next & 0xc0) != 0x80) {
                        length = 0;
                        break;
                    }
                    code = (code << 6) | (next & 0x3f);
                }
                if (length == 3 && (code < 0x800 || Character.isSurrogate((char) code))
                        || length == 4 && (code < 0x10000 || code > 0x10ffff))
                    length = 0;
                before[b.length()] = i;
                if (length == 0) {
                    b.append('\ufffd');
                    i += 1;
                    continue;
                }
                b.appendCodePoint(code);
                if (Character.charCount(code) == 2)
                    before[b.length() - 1] = i;
                i += length;
            }
            before[b.length()] = text.length;
            chars = b.toString();
            bytesBefore = before;
        }
    }
}
