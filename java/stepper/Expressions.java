import java.util.ArrayList;
import java.util.List;

/**
 * Reads a Java expression as a pupil writes one to watch ("a[j] > a[j + 1]", "s.length()",
 * "sum / n", "(double) x / 2") into a tree the evaluator walks. The forms: names, literals,
 * array elements, field access and method calls, new Class(arguments), unary - + ! ~, casts,
 * * / %, + -, shifts, comparisons, == !=, & ^ |, && ||, ?:. An assignment (= += ...) or ++ --
 * anywhere is refused as what it is, before anything else is read: watching changes nothing.
 * Anything else is a syntax error.
 */
final class Expressions {
    /** A node of the tree; kind tells which fields hold what. */
    static final class Node {
        enum Kind { LITERAL, NAME, FIELD, INDEX, CALL, NEW, UNARY, CAST, BINARY, CONDITIONAL }

        final Kind kind;
        final String text;        // LITERAL: its kind (int, long, double, float, char, String,
                                  // boolean, null); NAME/FIELD/CALL: the name; NEW: the class;
                                  // UNARY/BINARY: the operator; CAST: the type
        final Object literal;     // LITERAL's value
        final List<Node> parts;   // operands; FIELD/CALL: the target first (null: none); NEW:
                                  // the arguments

        Node(Kind kind, String text, Object literal, List<Node> parts) {
            this.kind = kind;
            this.text = text;
            this.literal = literal;
            this.parts = parts;
        }

        Node part(int i) {
            return parts.get(i);
        }
    }

    /**
     * The expression could not be read, or is refused unread: "syntax", "assign" (= += ...),
     * "increment OPERATOR" (++ --).
     */
    static final class SyntaxError extends Exception {
        private static final long serialVersionUID = 1L;
        final String[] said;

        SyntaxError(String... said) {
            super(said.length == 0 ? "syntax" : said[0]);
            this.said = said.length == 0 ? new String[] {"syntax"} : said;
        }
    }

    private static final String[][] LEVELS = {{"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="},
            {"<=", ">=", "<", ">", "instanceof"}, {"<<", ">>>", ">>"}, {"+", "-"}, {"*", "/", "%"}};
    private static final List<String> PRIMITIVES = List.of("int", "long", "double", "float", "char", "short",
            "byte", "boolean");

    private final String source;
    private int at;

    private Expressions(String source) {
        this.source = source;
    }

    static Node parse(String text) throws SyntaxError {
        refuseChanges(text);
        Expressions p = new Expressions(text);
        Node n = p.conditional();
        p.blanks();
        if (p.at != text.length())
            throw new SyntaxError();
        return n;
    }

    private void blanks() {
        while (at < source.length() && Character.isWhitespace(source.charAt(at)))
            ++at;
    }

    // Every operator the reader knows, longest first, so that "<" is never read out of "<=" and
    // "-" never out of "--" (which, like "=", it then refuses: a watch changes nothing).
    private static final String[] OPERATORS = {">>>", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "++", "--",
            "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<", ">", "+", "-", "*", "/", "%", "&", "|", "^", "!",
            "~", "?", ":", "(", ")", "[", "]", ".", ",", "="};

    // An operator that writes a variable, wherever it stands (outside quotes): the pupil is told
    // that a watch cannot write, rather than that the text cannot be read.
    private static void refuseChanges(String text) throws SyntaxError {
        for (int i = 0; i < text.length();) {
            char c = text.charAt(i);
            if (c == '"' || c == '\'') {
                for (++i; i < text.length() && text.charAt(i) != c; ++i)
                    if (text.charAt(i) == '\\')
                        ++i;
                ++i;
                continue;
            }
            String op = null;
            for (String o : OPERATORS)
                if (text.startsWith(o, i)) {
                    op = o;
                    break;
                }
            if (op == null) {
                ++i;
                continue;
            }
            if (op.equals("++") || op.equals("--"))
                throw new SyntaxError("increment", op);
            // "<<=" is read as "<<" then "=", which is refused next.
            if (op.endsWith("=") && !op.equals("==") && !op.equals("!=") && !op.equals("<=") && !op.equals(">="))
                throw new SyntaxError("assign");
            i += op.length();
        }
    }

    private boolean peek(String token) {
        blanks();
        if (!source.startsWith(token, at))
            return false;
        if (Character.isLetter(token.charAt(0))) {
            int end = at + token.length();
            return end >= source.length() || !Character.isJavaIdentifierPart(source.charAt(end));
        }
        for (String op : OPERATORS)
            if (source.startsWith(op, at))
                return op.equals(token);
        return false;
    }

    private boolean take(String token) {
        if (!peek(token))
            return false;
        at += token.length();
        return true;
    }

    private void expect(String token) throws SyntaxError {
        if (!take(token))
            throw new SyntaxError();
    }

    private Node conditional() throws SyntaxError {
        Node test = binary(0);
        if (!take("?"))
            return test;
        Node yes = conditional();
        expect(":");
        Node no = conditional();
        return new Node(Node.Kind.CONDITIONAL, "?:", null, List.of(test, yes, no));
    }

    private Node binary(int level) throws SyntaxError {
        if (level == LEVELS.length)
            return unary();
        Node left = binary(level + 1);
        for (;;) {
            String found = null;
            for (String op : LEVELS[level])
                if (peek(op)) {
                    found = op;
                    break;
                }
            if (found == null)
                return left;
            at += found.length();
            if (found.equals("instanceof"))
                throw new SyntaxError();
            Node right = binary(level + 1);
            left = new Node(Node.Kind.BINARY, found, null, List.of(left, right));
        }
    }

    private Node unary() throws SyntaxError {
        for (String op : new String[] {"-", "+", "!", "~"})
            if (peek(op)) {
                at += op.length();
                return new Node(Node.Kind.UNARY, op, null, List.of(unary()));
            }
        // A cast: "(" a primitive type ")" followed by an operand.
        int mark = at;
        if (take("(")) {
            blanks();
            String type = identifier();
            if (type != null && PRIMITIVES.contains(type) && take(")"))
                return new Node(Node.Kind.CAST, type, null, List.of(unary()));
            at = mark;
        }
        return postfix(primary());
    }

    private Node postfix(Node target) throws SyntaxError {
        for (;;) {
            if (take("[")) {
                Node index = conditional();
                expect("]");
                target = new Node(Node.Kind.INDEX, "[]", null, List.of(target, index));
            } else if (take(".")) {
                blanks();
                String name = identifier();
                if (name == null)
                    throw new SyntaxError();
                target = member(target, name);
            } else {
                return target;
            }
        }
    }

    // name or name(arguments), on a target (null: none).
    private Node member(Node target, String name) throws SyntaxError {
        List<Node> parts = new ArrayList<>();
        parts.add(target);
        if (!take("("))
            return new Node(target == null ? Node.Kind.NAME : Node.Kind.FIELD, name, null, parts);
        if (!take(")")) {
            do
                parts.add(conditional());
            while (take(","));
            expect(")");
        }
        return new Node(Node.Kind.CALL, name, null, parts);
    }

    private Node primary() throws SyntaxError {
        blanks();
        if (at >= source.length())
            throw new SyntaxError();
        char c = source.charAt(at);
        if (take("(")) {
            Node inner = conditional();
            expect(")");
            return inner;
        }
        if (c == '"')
            return literal("String", quoted('"'));
        if (c == '\'') {
            String s = quoted('\'');
            if (s.length() != 1)
                throw new SyntaxError();
            return literal("char", s.charAt(0));
        }
        if (Character.isDigit(c) || (c == '.' && at + 1 < source.length() && Character.isDigit(source.charAt(at + 1))))
            return number();
        String name = identifier();
        if (name == null)
            throw new SyntaxError();
        switch (name) {
        case "true":
        case "false":
            return literal("boolean", name.equals("true"));
        case "null":
            return literal("null", null);
        case "new":
            return creation();
        default:
            return member(null, name);
        }
    }

    // new Class(arguments), the class by its simple or full name.
    private Node creation() throws SyntaxError {
        blanks();
        StringBuilder type = new StringBuilder();
        do {
            blanks();
            String part = identifier();
            if (part == null)
                throw new SyntaxError();
            type.append(type.length() > 0 ? "." : "").append(part);
        } while (take("."));
        if (take("<")) { // type arguments or a diamond: new ArrayList<>()
            while (at < source.length() && source.charAt(at) != '>')
                ++at;
            expect(">");
        }
        List<Node> arguments = new ArrayList<>();
        expect("(");
        if (!take(")")) {
            do
                arguments.add(conditional());
            while (take(","));
            expect(")");
        }
        return new Node(Node.Kind.NEW, type.toString(), null, arguments);
    }

    private static Node literal(String kind, Object value) {
        return new Node(Node.Kind.LITERAL, kind, value, List.of());
    }

    private String identifier() {
        if (at >= source.length() || !Character.isJavaIdentifierStart(source.charAt(at)))
            return null;
        int start = at;
        while (at < source.length() && Character.isJavaIdentifierPart(source.charAt(at)))
            ++at;
        return source.substring(start, at);
    }

    private String quoted(char quote) throws SyntaxError {
        StringBuilder b = new StringBuilder();
        for (++at; at < source.length(); ++at) {
            char c = source.charAt(at);
            if (c == quote) {
                ++at;
                return b.toString();
            }
            if (c == '\\') {
                if (++at >= source.length())
                    break;
                char e = source.charAt(at);
                int i = "ntr0\\'\"".indexOf(e);
                if (i < 0)
                    throw new SyntaxError();
                b.append("\n\t\r\0\\'\"".charAt(i));
            } else {
                b.append(c);
            }
        }
        throw new SyntaxError();
    }

    private Node number() throws SyntaxError {
        int start = at;
        while (at < source.length()
                && (Character.isLetterOrDigit(source.charAt(at)) || source.charAt(at) == '.' || source.charAt(at) == '_'
                        || ((source.charAt(at) == '-' || source.charAt(at) == '+')
                                && (source.charAt(at - 1) == 'e' || source.charAt(at - 1) == 'E')
                                && !source.substring(start, at).startsWith("0x"))))
            ++at;
        String text = source.substring(start, at).replace("_", "");
        try {
            char last = Character.toLowerCase(text.charAt(text.length() - 1));
            boolean hex = text.startsWith("0x") || text.startsWith("0X");
            if (last == 'l')
                return literal("long", Long.decode(text.substring(0, text.length() - 1)));
            if (!hex && last == 'f')
                return literal("float", Float.parseFloat(text));
            if (!hex && (last == 'd' || text.contains(".") || text.contains("e") || text.contains("E")))
                return literal("double", Double.parseDouble(text));
            long value = hex ? Long.parseLong(text.substring(2), 16) : Long.parseLong(text);
            if (value > Integer.MAX_VALUE + 1L || (hex && value > 0xFFFFFFFFL))
                throw new SyntaxError();
            return literal("int", (int) value);
        } catch (NumberFormatException e) {
            throw new SyntaxError();
        }
    }
}
