import java.io.File;
import java.io.IOException;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.util.ArrayList;
import java.util.List;

/**
 * The pupil's program's JVM on its way: started held at its start with the debugging agent,
 * which connects to our socket. Free of debugger classes, so that the stepper can start it
 * first thing, while the debugging interface still loads.
 */
final class ProgramStart {
    // How long the program's JVM may take to connect.
    private static final int CONNECT_MS = 30000;
    // Started from the stepper's command line before its first request was read.
    private static ProgramStart early;

    final String classPath;
    final String main;
    final String workDir;
    final Process process;
    private final ServerSocket listener;

    private ProgramStart(String classPath, String main, String workDir, ServerSocket listener, Process process) {
        this.classPath = classPath;
        this.main = main;
        this.workDir = workDir;
        this.listener = listener;
        this.process = process;
    }

    /** Starts the program of the stepper's command line ("--launch classpath main workdir"), if any. */
    static void fromArguments(String[] args) {
        if (args.length != 4 || !args[0].equals("--launch"))
            return;
        try {
            early = begin(System.getProperty("java.home"), args[1], args[2], args[3]);
        } catch (IOException e) {
            // the launch request starts it again and says why it cannot
        }
    }

    /** The program started early for this class path, main class and folder, or a new one. */
    static ProgramStart take(String javaHome, String classPath, String main, String workDir) throws IOException {
        ProgramStart ready;
        synchronized (ProgramStart.class) {
            ready = early;
            early = null;
        }
        if (ready != null) {
            if (ready.classPath.equals(classPath) && ready.main.equals(main) && ready.workDir.equals(workDir)
                    && ready.process.isAlive())
                return ready;
            ready.discard();
        }
        return begin(javaHome, classPath, main, workDir);
    }

    /** Ends the program started early and not taken. */
    static void discardEarly() {
        ProgramStart left;
        synchronized (ProgramStart.class) {
            left = early;
            early = null;
        }
        if (left != null)
            left.discard();
    }

    private static ProgramStart begin(String javaHome, String classPath, String main, String workDir)
            throws IOException {
        // Only this machine may connect, and the program connects to us, never the other way:
        // the pupil's program opens no port of its own.
        ServerSocket listener = new ServerSocket(0, 1, InetAddress.getByAddress(new byte[] {127, 0, 0, 1}));
        try {
            List<String> command = new ArrayList<>();
            // The program dies with us, even when we are killed outright.
            if (new File("/usr/bin/setpriv").canExecute())
                command.addAll(List.of("/usr/bin/setpriv", "--pdeathsig", "KILL", "--"));
            command.addAll(List.of(javaHome + "/bin/java", "-Dfile.encoding=UTF-8", "-Dstdout.encoding=UTF-8",
                    "-Dstderr.encoding=UTF-8", "-Dsun.stdout.encoding=UTF-8", "-Dsun.stderr.encoding=UTF-8",
                    // No /tmp/hsperfdata_<user>/ file: nothing of ours stays in shared places.
                    "-XX:-UsePerfData",
                    "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:"
                            + listener.getLocalPort(),
                    "-cp", classPath, main));
            Process started = new ProcessBuilder(command).directory(new File(workDir)).start();
            return new ProgramStart(classPath, main, workDir, listener, started);
        } catch (IOException | RuntimeException e) {
            listener.close();
            throw e;
        }
    }

    /** The program's connection, once its JVM has come this far; the socket listens no more. */
    Socket accept() throws IOException {
        try {
            listener.setSoTimeout(CONNECT_MS);
            return listener.accept();
        } finally {
            listener.close();
        }
    }

    void discard() {
        process.destroyForcibly();
        try {
            listener.close();
        } catch (IOException e) {
            // nothing more to free
        }
    }
}
