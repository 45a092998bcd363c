import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;

/**
 * One request from the editor to a helper (the compile checker, the stepper): a header line
 * "verb id length..." followed by that many raw bytes for each field, so names with blanks, tabs
 * or line ends and text in any encoding arrive unchanged. One source file compiled into each
 * helper's jar.
 */
final class HelperRequest {
    final String verb;
    /** The request's number as the editor wrote it; "0" when the header has none. */
    final String id;
    /** The fields' bytes; null when the header's lengths are not numbers. */
    final byte[][] fields;

    private HelperRequest(String verb, String id, byte[][] fields) {
        this.verb = verb;
        this.id = id;
        this.fields = fields;
    }

    /**
     * True when the request could be framed. Otherwise nothing after it can be told apart: the
     * helper answers "fail" and stops reading.
     */
    boolean framed() {
        return fields != null;
    }

    /** The next request; null at the end of the stream, or when it ends inside a request. */
    static HelperRequest next(InputStream in) throws IOException {
        for (String header; (header = readLine(in)) != null;) {
            String[] words = header.trim().split(" +");
            if (words[0].isEmpty())
                continue;
            String id = words.length > 1 ? words[1] : "0";
            int[] lengths = words.length > 1 && isNumber(id) ? lengths(words) : null;
            if (lengths == null)
                return new HelperRequest(words[0], id, null);
            byte[][] fields = new byte[lengths.length][];
            for (int i = 0; i < lengths.length; ++i) {
                fields[i] = in.readNBytes(lengths[i]);
                if (fields[i].length != lengths[i])
                    return null; // the editor went away mid-request
            }
            return new HelperRequest(words[0], id, fields);
        }
        return null;
    }

    private static boolean isNumber(String word) {
        try {
            Integer.parseInt(word);
            return true;
        } catch (NumberFormatException e) {
            return false;
        }
    }

    private static int[] lengths(String[] words) {
        int[] lengths = new int[words.length - 2];
        for (int i = 0; i < lengths.length; ++i) {
            try {
                lengths[i] = Integer.parseInt(words[2 + i]);
            } catch (NumberFormatException e) {
                return null;
            }
            if (lengths[i] < 0)
                return null;
        }
        return lengths;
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
}
