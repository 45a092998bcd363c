import java.io.PrintStream;

/**
 * The stepper's side of the protocol's answers: one UTF-8 line per answer, its kind and the
 * request's id, then tab-separated fields with backslash, tab, LF and CR escaped as \\ \t \n
 * \r. Every thread of the stepper answers through one of these, a line at a time.
 */
final class Answers {
    private final PrintStream out;

    Answers(PrintStream out) {
        this.out = out;
    }

    synchronized void send(String kind, String id, String... fields) {
        StringBuilder b = new StringBuilder(kind).append(' ').append(id);
        for (String f : fields)
            b.append('\t').append(escape(f));
        out.print(b.append('\n'));
        out.flush();
    }

    void send(String kind, int id, String... fields) {
        send(kind, String.valueOf(id), fields);
    }

    static String escape(String value) {
        StringBuilder b = new StringBuilder(value.length());
        for (int i = 0; i < value.length(); ++i) {
            char c = value.charAt(i);
            if (c == '\\')
                b.append("\\\\");
            else if (c == '\t')
                b.append("\\t");
            else if (c == '\n')
                b.append("\\n");
            else if (c == '\r')
                b.append("\\r");
            else
                b.append(c);
        }
        return b.toString();
    }
}
