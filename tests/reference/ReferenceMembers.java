import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Reads lines "class TAB kind TAB name TAB type,type" from stdin and prints each one whose class
 * or public member this Java does not have. kind: class, field, method, overloads (any method
 * or constructor of that name); a constructor is named like its class.
 */
public final class ReferenceMembers {
    public static void main(String[] args) throws IOException {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String line; (line = in.readLine()) != null;) {
            if (line.isEmpty())
                continue;
            String[] f = line.split("\t", -1);
            if (!exists(f[0], f[1], f[2], f[3]))
                System.out.println(line);
        }
    }

    private static boolean exists(String owner, String kind, String name, String params) {
        Class<?> type;
        try {
            type = Class.forName(owner, false, ReferenceMembers.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            return false;
        }
        if (!java.lang.reflect.Modifier.isPublic(type.getModifiers()))
            return false;
        switch (kind) {
        case "class":
            return true;
        case "field":
            try {
                type.getField(name);
                return true;
            } catch (NoSuchFieldException e) {
                return false;
            }
        default:
            List<Executable> all = new ArrayList<>();
            boolean constructor = name.equals(type.getSimpleName());
            for (Constructor<?> c : type.getConstructors())
                if (constructor)
                    all.add(c);
            for (Method m : type.getMethods())
                if (m.getName().equals(name))
                    all.add(m);
            for (Executable e : all) {
                if (kind.equals("overloads"))
                    return true;
                List<String> names = new ArrayList<>();
                for (Class<?> p : e.getParameterTypes())
                    names.add(p.getSimpleName());
                if (String.join(",", names).equals(params))
                    return true;
            }
            return false;
        }
    }
}
