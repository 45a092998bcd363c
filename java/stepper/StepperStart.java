import java.nio.charset.StandardCharsets;

/**
 * The stepper's entry point, free of any debugger class: on a Java without the debugging
 * interface (a trimmed runtime) it still starts, and says so in the protocol instead of
 * failing to load.
 */
public final class StepperStart {
    public static void main(String[] args) throws Exception {
        if (ModuleLayer.boot().findModule("jdk.jdi").isEmpty()) {
            System.out.write("fail 0\tno-jdi\n".getBytes(StandardCharsets.UTF_8));
            System.out.flush();
            System.exit(2);
        }
        // The program's JVM boots while ours loads the debugging interface.
        ProgramStart.fromArguments(args);
        OmbrelStepper.main(args);
    }
}
