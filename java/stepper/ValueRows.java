import com.sun.jdi.ArrayReference;
import com.sun.jdi.ArrayType;
import com.sun.jdi.BooleanValue;
import com.sun.jdi.CharValue;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.PrimitiveValue;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.StringReference;
import com.sun.jdi.Value;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Turns values of the suspended program into rows as a pupil reads them: "sum = 15",
 * "name = \"Вася\"", "c = 'A' (65)"; arrays, the JDK's common collections and objects of the
 * pupil's own classes open into child rows named as the pupil would write them in code
 * ("a[0]", "list.get(2)", "map.get(\"Вася\")", "p.x").
 *
 * <p>Collections are read from their fields rather than by calling their methods: a call
 * would run code in the pupil's suspended program (hashCode, toString of the pupil's own
 * classes) and could hit a stop or a lock there.
 */
final class ValueRows {
    static final int MAX_ELEMENTS = 100;
    // Deeper structures (a linked list of the pupil's nodes) stay closed below this level.
    static final int MAX_DEPTH = 4;
    static final int MAX_STRING = 500;

    static final class Row {
        final int depth;
        final String name;
        final String value;
        final int size;  // elements of a collection, else -1
        final int more;  // > 0: a row that only says how many elements were left out
        boolean changed;

        Row(int depth, String name, String value, int size, int more) {
            this.depth = depth;
            this.name = name;
            this.value = value;
            this.size = size;
            this.more = more;
        }
    }

    private final Set<String> pupilClasses;
    final List<Row> rows = new ArrayList<>();
    private final Set<Long> open = new HashSet<>();

    ValueRows(Set<String> pupilClasses) {
        this.pupilClasses = pupilClasses;
    }

    void add(int depth, String name, Value value) {
        if (!(value instanceof ObjectReference) || value instanceof StringReference) {
            rows.add(new Row(depth, name, brief(value), -1, 0));
            return;
        }
        ObjectReference object = (ObjectReference) value;
        if (boxed(object) != null || enumName(object) != null) {
            rows.add(new Row(depth, name, brief(value), -1, 0));
            return;
        }
        if (object instanceof ArrayReference) {
            ArrayReference array = (ArrayReference) object;
            rows.add(new Row(depth, name, brief(value), -1, 0));
            if (enter(object, depth)) {
                int shown = Math.min(array.length(), MAX_ELEMENTS);
                List<Value> values = shown == 0 ? List.of() : array.getValues(0, shown);
                for (int i = 0; i < shown; ++i)
                    add(depth + 1, name + "[" + i + "]", values.get(i));
                moreRow(depth + 1, array.length() - shown);
                leave(object);
            }
            return;
        }
        Collection collection = collection(object);
        if (collection != null) {
            rows.add(new Row(depth, name, simpleName(object.referenceType().name()), collection.size, 0));
            if (enter(object, depth)) {
                for (int i = 0; i < collection.elements.size(); ++i) {
                    Value element = collection.elements.get(i);
                    if (collection.keys != null)
                        add(depth + 1, name + ".get(" + brief(collection.keys.get(i)) + ")", element);
                    else if (collection.indexed)
                        add(depth + 1, name + ".get(" + i + ")", element);
                    else
                        add(depth + 1, "", element);
                }
                moreRow(depth + 1, collection.size - collection.elements.size());
                leave(object);
            }
            return;
        }
        rows.add(new Row(depth, name, brief(value), -1, 0));
        if (isPupilClass(object.referenceType()) && enter(object, depth)) {
            List<Field> fields = new ArrayList<>();
            for (Field field : object.referenceType().allFields())
                if (!field.isStatic() && !field.isSynthetic())
                    fields.add(field);
            java.util.Map<Field, Value> values = object.getValues(fields);
            for (Field field : fields)
                add(depth + 1, name + "." + field.name(), values.get(field));
            leave(object);
        }
    }

    boolean isPupilClass(ReferenceType type) {
        return pupilClasses.contains(type.name());
    }

    private void moreRow(int depth, int left) {
        if (left > 0)
            rows.add(new Row(depth, "", "", -1, left));
    }

    // A reference met again on the way down (a cycle) is shown but not opened again.
    private boolean enter(ObjectReference object, int depth) {
        return depth + 1 < MAX_DEPTH && open.add(object.uniqueID());
    }

    private void leave(ObjectReference object) {
        open.remove(object.uniqueID());
    }

    /** The value as one short text: what println would show, strings and chars quoted. */
    static String brief(Value value) {
        if (value == null)
            return "null";
        if (value instanceof StringReference)
            return quote(((StringReference) value).value(), '"');
        if (value instanceof CharValue) {
            char c = ((CharValue) value).value();
            return quote(String.valueOf(c), '\'') + " (" + (int) c + ")";
        }
        if (value instanceof BooleanValue)
            return String.valueOf(((BooleanValue) value).value());
        if (value instanceof PrimitiveValue)
            return value.toString();
        ObjectReference object = (ObjectReference) value;
        Value inner = boxed(object);
        if (inner != null)
            return brief(inner);
        String constant = enumName(object);
        if (constant != null)
            return constant;
        if (object instanceof ArrayReference) {
            String type = ((ArrayType) object.referenceType()).name();
            int brackets = type.indexOf("[]");
            return simpleName(type.substring(0, brackets)) + "[" + ((ArrayReference) object).length() + "]"
                    + type.substring(brackets + 2);
        }
        return simpleName(object.referenceType().name());
    }

    static String simpleName(String name) {
        return name.substring(Math.max(name.lastIndexOf('.'), name.lastIndexOf('$')) + 1);
    }

    private static String quote(String text, char mark) {
        StringBuilder b = new StringBuilder().append(mark);
        int length = Math.min(text.length(), MAX_STRING);
        for (int i = 0; i < length; ++i) {
            char c = text.charAt(i);
            if (c == mark || c == '\\')
                b.append('\\').append(c);
            else if (c == '\n')
                b.append("\\n");
            else if (c == '\t')
                b.append("\\t");
            else if (c == '\r')
                b.append("\\r");
            else if (c < ' ')
                b.append(String.format("\\u%04x", (int) c));
            else
                b.append(c);
        }
        if (length < text.length())
            b.append('…');
        return b.append(mark).toString();
    }

    private static final Set<String> BOXES = Set.of("java.lang.Integer", "java.lang.Long", "java.lang.Short",
            "java.lang.Byte", "java.lang.Character", "java.lang.Boolean", "java.lang.Double", "java.lang.Float");

    private static Value boxed(ObjectReference object) {
        if (!BOXES.contains(object.referenceType().name()))
            return null;
        return object.getValue(object.referenceType().fieldByName("value"));
    }

    private static String enumName(ObjectReference object) {
        if (!(object.referenceType() instanceof ClassType) || !isA((ClassType) object.referenceType(), "java.lang.Enum"))
            return null;
        Value name = field(object, "name");
        return name instanceof StringReference ? ((StringReference) name).value() : null;
    }

    private static boolean isA(ClassType type, String name) {
        for (ClassType t = type; t != null; t = t.superclass())
            if (t.name().equals(name))
                return true;
        return false;
    }

    /** A field by name, looked up through the superclasses too. */
    private static Value field(ObjectReference object, String name) {
        if (object == null)
            return null;
        for (ReferenceType t = object.referenceType(); t != null;
                t = t instanceof ClassType ? ((ClassType) t).superclass() : null) {
            Field f = t.fieldByName(name);
            if (f != null)
                return object.getValue(f);
        }
        return null;
    }

    private static int intField(ObjectReference object, String name) {
        Value v = field(object, name);
        return v instanceof PrimitiveValue ? ((PrimitiveValue) v).intValue() : 0;
    }

    private static ObjectReference objectField(ObjectReference object, String name) {
        Value v = field(object, name);
        return v instanceof ObjectReference ? (ObjectReference) v : null;
    }

    /** The elements of a collection (at most MAX_ELEMENTS), with keys for a map. */
    private static final class Collection {
        int size;
        boolean indexed;
        List<Value> keys;
        final List<Value> elements = new ArrayList<>();

        void take(Value element) {
            if (elements.size() < MAX_ELEMENTS)
                elements.add(element);
        }

        void put(Value key, Value value) {
            if (elements.size() < MAX_ELEMENTS) {
                keys.add(key);
                elements.add(value);
            }
        }
    }

    private static Collection collection(ObjectReference object) {
        if (!(object.referenceType() instanceof ClassType))
            return null;
        for (ClassType t = (ClassType) object.referenceType(); t != null; t = t.superclass()) {
            Collection c = collectionOf(t.name(), object);
            if (c != null)
                return c;
        }
        return null;
    }

    private static Collection collectionOf(String type, ObjectReference object) {
        Collection c = new Collection();
        switch (type) {
        case "java.util.ArrayList":
        case "java.util.Vector": {
            c.indexed = true;
            c.size = intField(object, type.equals("java.util.Vector") ? "elementCount" : "size");
            ArrayReference data = (ArrayReference) objectField(object, "elementData");
            int shown = Math.min(c.size, MAX_ELEMENTS);
            if (data != null && shown > 0)
                c.elements.addAll(data.getValues(0, Math.min(shown, data.length())));
            return c;
        }
        case "java.util.LinkedList": {
            c.indexed = true;
            c.size = intField(object, "size");
            for (ObjectReference node = objectField(object, "first"); node != null && c.elements.size() < MAX_ELEMENTS;
                    node = objectField(node, "next"))
                c.take(field(node, "item"));
            return c;
        }
        case "java.util.ArrayDeque": {
            ArrayReference data = (ArrayReference) objectField(object, "elements");
            int head = intField(object, "head");
            int tail = intField(object, "tail");
            int length = data == null ? 0 : data.length();
            c.size = length == 0 ? 0 : ((tail - head) % length + length) % length;
            for (int i = 0; i < c.size && c.elements.size() < MAX_ELEMENTS; ++i)
                c.take(data.getValue((head + i) % length));
            return c;
        }
        case "java.util.PriorityQueue": {
            c.size = intField(object, "size");
            ArrayReference data = (ArrayReference) objectField(object, "queue");
            int shown = Math.min(c.size, MAX_ELEMENTS);
            if (data != null && shown > 0)
                c.elements.addAll(data.getValues(0, Math.min(shown, data.length())));
            return c;
        }
        case "java.util.HashSet":
        case "java.util.TreeSet": {
            ObjectReference map = objectField(object, type.equals("java.util.HashSet") ? "map" : "m");
            Collection keys = map == null ? null : collection(map);
            if (keys == null || keys.keys == null)
                return null;
            c.size = keys.size;
            c.elements.addAll(keys.keys);
            return c;
        }
        case "java.util.HashMap":
        case "java.util.TreeMap":
        case "java.util.LinkedHashMap": {
            c.keys = new ArrayList<>();
            c.size = intField(object, "size");
            if (type.equals("java.util.LinkedHashMap")) {
                for (ObjectReference e = objectField(object, "head"); e != null && c.elements.size() < MAX_ELEMENTS;
                        e = objectField(e, "after"))
                    c.put(field(e, "key"), field(e, "value"));
            } else if (type.equals("java.util.TreeMap")) {
                inOrder(objectField(object, "root"), c);
            } else {
                ArrayReference table = (ArrayReference) objectField(object, "table");
                if (table != null)
                    for (Value bucket : table.getValues())
                        for (ObjectReference e = (ObjectReference) bucket; e != null && c.elements.size() < MAX_ELEMENTS;
                                e = objectField(e, "next"))
                            c.put(field(e, "key"), field(e, "value"));
            }
            return c;
        }
        default:
            return null;
        }
    }

    // A tree map's entries in key order, without recursion: a deep tree must not overflow.
    private static void inOrder(ObjectReference root, Collection c) {
        List<ObjectReference> stack = new ArrayList<>();
        ObjectReference e = root;
        while ((e != null || !stack.isEmpty()) && c.elements.size() < MAX_ELEMENTS) {
            while (e != null) {
                stack.add(e);
                e = objectField(e, "left");
            }
            e = stack.remove(stack.size() - 1);
            c.put(field(e, "key"), field(e, "value"));
            e = objectField(e, "right");
        }
    }
}
