import java.nio.charset.StandardCharsets;

/**
 * The checker's entry point, free of any compiler class: on a Java without the compiler (a
 * JRE) it still starts, and says so in the protocol instead of failing to load.
 */
public final class CheckerStart {
    public static void main(String[] args) throws Exception {
        if (ModuleLayer.boot().findModule("jdk.compiler").isEmpty()) {
            System.out.write("fail 0\tno-compiler\n".getBytes(StandardCharsets.UTF_8));
            System.out.flush();
            System.exit(2);
        }
        OmbrelChecker.main(args);
    }
}
