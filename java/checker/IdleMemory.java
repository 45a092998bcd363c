import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

/**
 * Gives the heap back once the checker has been idle for a moment, and keeps it from growing
 * while checks follow each other. Since Java 24 the serial collector grows the old generation
 * instead of collecting it when young objects survive, and a heap that only ever grows holds
 * some 150 MB that one check of a pupil's program never needs again: a full collection while
 * nobody waits, with the JVM told to shrink in one go (-XX:-ShrinkHeapInSteps), brings it back
 * to what the checker really holds. On Java 17 the heap stays small anyway and the collection
 * finds little to do.
 */
final class IdleMemory {
    // Long enough that a pupil typing never waits behind it, short enough to be back before
    // the next lesson's program is opened.
    private static final long IDLE_MS = 2000;
    // A pupil typing steadily leaves no 2 s pause: once the heap holds this much more than the
    // last full collection left, it is collected right after the answer has gone out. A check
    // leaves a few MB behind, so this comes every ten checks or so, at some 30 ms each; a text
    // whose own check needs more than this is collected no oftener than that.
    private static final long GROWTH_BYTES = 32L << 20;

    private final ScheduledExecutorService timer = Executors.newSingleThreadScheduledExecutor(task -> {
        Thread thread = new Thread(task, "ombrel-idle-memory");
        thread.setDaemon(true);
        return thread;
    });
    private ScheduledFuture<?> pending;
    private long leftByCollection; // the heap in use after the last full collection

    /** A request has arrived: no collection while it is handled. */
    synchronized void busy() {
        if (pending != null)
            pending.cancel(false);
        pending = null;
    }

    /** A request has been answered: collect if no other comes within the idle time. */
    synchronized void idle() {
        busy();
        boolean grown = used() > leftByCollection + GROWTH_BYTES;
        pending = timer.schedule(this::collect, grown ? 0 : IDLE_MS, TimeUnit.MILLISECONDS);
    }

    private void collect() {
        System.gc();
        long left = used();
        synchronized (this) {
            leftByCollection = left;
        }
    }

    private static long used() {
        Runtime runtime = Runtime.getRuntime();
        return runtime.totalMemory() - runtime.freeMemory();
    }
}
