#!/usr/bin/env python3
"""A pupil's whole footprint (scripts/bench --only footprint; bench/Footprint.cpp): the PSS of
the editor and every helper below it, summed once a second through a usual session (a task
with a 300-line solution opened, edits checked as typed, F5 on 5 tests, a step-by-step run,
stopped, then a minute idle), on JDK 17 and, where installed, Temurin 25. Notes:
docs/footprint.md."""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

JDKS = [("JDK 17", "/usr/lib/jvm/java-17-openjdk-amd64"),
        ("JDK 25", "/usr/lib/jvm/temurin-25-jdk-amd64")]
PEAK_TARGET_MB = 250.0
IDLE_TARGET_MB = 150.0
FULL = dict(edits=20, steps=100, idle=60)
SMOKE = dict(edits=2, steps=5, idle=3)
TESTS = [("2 3", "5"), ("10 -4", "6"), ("0 0", "0"), ("100 23", "123"), ("7 7", "14")]
# The solution's line 5 (from 1) is where the driver types, inside main.
HEAD = """import java.util.Scanner;

public class Main {
    public static void main(String[] args) {
        long s = 0;
        for (int i = 0; i < 100000; i++) {
            s += helper0(i) % 7;
            s -= i % 3;
        }
        Scanner in = new Scanner(System.in);
        long a = in.nextLong();
        long b = in.nextLong();
        System.out.println(a + b + s * 0);
    }
"""


def solution(lines=300):
    """HEAD, then small methods until the text has `lines` lines."""
    text = HEAD
    n = 0
    while text.count("\n") + 6 <= lines - 1:
        text += (f"\n    static int helper{n}(int x) {{\n        int y = x * {n + 3};\n"
                 f"        return y / {n + 1} + x;\n    }}\n")
        n += 1
    while text.count("\n") < lines - 1:
        text += "\n"
    return text + "}\n"


def make_task(folder):
    os.makedirs(os.path.join(folder, "tests"))
    with open(os.path.join(folder, "задача.ini"), "w") as f:
        f.write("[задача]\nназвание = Сумма\nрешение = Main.java\nвремя = 5\nпамять = 128\n"
                "сравнение = точное\n")
    for i, (given, wanted) in enumerate(TESTS, 1):
        with open(os.path.join(folder, "tests", f"{i:02}"), "w") as f:
            f.write(given + "\n")
        with open(os.path.join(folder, "tests", f"{i:02}.a"), "w") as f:
            f.write(wanted + "\n")
    with open(os.path.join(folder, "Main.java"), "w") as f:
        f.write(solution())


def session(build, display, jdk, work, cache, plan):
    """Runs the driver once; returns (peak MB, phase of the peak, MB after the idle time,
    the samples' lines)."""
    import bench

    # The checker's archive is named for the jar's place and build, so the IDE folder stays
    # where it is between sessions, as a pupil's does.
    ide = os.path.join(cache, "ide-" + os.path.basename(jdk))
    os.makedirs(ide, exist_ok=True)
    for jar in ("ombrel-checker.jar", "ombrel-stepper.jar"):
        there = os.path.join(ide, jar)
        if not os.path.exists(there) or not filecmp.cmp(os.path.join(build, "dist", jar), there,
                                                         shallow=False):
            shutil.copy2(os.path.join(build, "dist", jar), there)
    with open(os.path.join(ide, "jdk.ini"), "w") as f:
        f.write(jdk + "\n")
    task = os.path.join(work, "task")
    make_task(task)
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = bench.clean_environment(display, home)
    # The checker's class-data archive or start-up cache outlives a session, as on a pupil's
    # account: made by the first run of each JDK, mapped by the next.
    env["XDG_CACHE_HOME"] = os.path.join(cache, "cache")
    driver = os.path.join(build, "bench", "ombrel-footprint")
    result = subprocess.run([driver, ide, task, str(plan["edits"]), str(plan["steps"]),
                             str(plan["idle"])], env=env, capture_output=True, text=True,
                            timeout=900)
    if result.returncode != 0:
        sys.exit(f"bench: footprint on {jdk} failed: {result.stderr.strip()[-2000:]}")
    samples = [line for line in result.stdout.splitlines() if line.startswith("sample ")]
    last = result.stdout.strip().splitlines()[-1]
    fields = dict(word.split("=", 1) for word in last.split())
    return float(fields["peak_mb"]), fields["peak_phase"], float(fields["idle_end_mb"]), samples


def run(build, smoke=False):
    """Measures and prints; returns the number of targets missed."""
    import bench

    driver = os.path.join(build, "bench", "ombrel-footprint")
    if not os.access(driver, os.X_OK):
        sys.exit(f"bench: missing {driver}")
    plan = SMOKE if smoke else FULL
    # Absolute: a relative XDG_CACHE_HOME is ignored, and every session would make the
    # checker's cache afresh in its own empty home.
    cache = os.path.abspath(os.path.join(build, "bench", "footprint-cache"))
    server, display = bench.start_xvfb()
    missed = 0
    rows = []
    try:
        for name, jdk in JDKS:
            if not os.access(os.path.join(jdk, "bin", "java"), os.X_OK):
                print(f"bench: footprint: no {name} at {jdk}, skipped")
                continue
            work = tempfile.mkdtemp(prefix="ombrel-bench-footprint-")
            try:
                peak, phase, idle, samples = session(build, display, jdk, work, cache, plan)
            finally:
                shutil.rmtree(work, ignore_errors=True)
            with open(os.path.join(build, "bench", f"last-run-footprint-{name[-2:]}.txt"),
                      "w") as out:
                out.write("\n".join(samples) + "\n")
            rows.append((name, peak, phase, idle, samples))
    finally:
        server.terminate()
        server.wait()

    print()
    print(f"A pupil's footprint (PSS of the editor and its helpers, once a second): "
          f"{plan['edits']} edits checked, F5 on {len(TESTS)} tests, {plan['steps']} steps, "
          f"{plan['idle']} s idle")
    for name, peak, phase, idle, samples in rows:
        peak_line = next(s for s in samples if f"pss_mb={peak:.1f}" in s)
        print(f"  {name}: peak {peak:6.1f} MB ({phase}; {peak_line.split(' ', 3)[3]})")
        print(f"  {name}: after the idle time {idle:6.1f} MB ({samples[-1].split(' ', 3)[3]})")
        for what, value, target in (("peak", peak, PEAK_TARGET_MB),
                                    ("after the idle time", idle, IDLE_TARGET_MB)):
            met = value <= target
            missed += 0 if met else 1
            print(f"    {what:24} {value:6.1f} MB   target <= {target:.0f}: "
                  f"{'met' if met else 'MISSED'}")
    print("  (before: no such figure; a usual session's resident sum was about 220 MB on JDK 17,"
          " and on JDK 25 the checker alone grew to about 250 MB after 30 checks)")
    print(f"Every sample: {os.path.join(build, 'bench', 'last-run-footprint-*.txt')}")
    return missed


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(1 if run(sys.argv[1], "--smoke" in sys.argv) else 0)
