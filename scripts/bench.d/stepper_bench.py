#!/usr/bin/env python3
"""The step-by-step run's figures, side by side in one run (bench/StepperLatency.cpp, the
editor's own client, JVM options and panel "Переменные"): the time of one step in a loop with
10 locals and an array of 1,000 elements; "Запустить по шагам" to the first stop against a bare
`java` start of the same program to its first output; the stepper's resident memory after 1,000
steps. With another build's stepper jar (bench.py --only stepper --before JAR) the first stop with
the spare and after "Отладка" again with that stepper, in the same rounds. Run by bench.py, or
alone: stepper_bench.py --build build [--runs 15]."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import driver_runs

RUNS = 15
STEPS = 1000
STEP_TARGET_MS = 50.0
# First stop / bare java to its first output, with what each measured before its target was set.
START_TARGET_SPARE, START_BEFORE_SPARE = 1.5, 1.59
START_TARGET_COLD, START_BEFORE_COLD = 3.0, 5.8
# Nothing prepared but the menu "Отладка" opened 300 ms before the command (the sign of intent
# the editor now acts on); the first figure before it was the same run with nothing at all.
START_BEFORE_INTENT = "4.3-4.5, nothing at all"
RSS_TARGET_MB = 120.0
WATCH_STEP_TARGET_MS = 50.0  # a step with five watched expressions shown
BACK_TARGET_MS = 20.0
RECORD_TARGET_MB = 20.0  # the editor's record of 1,000 stops

# Eleven locals, one of them an array of 1,000 elements and one of 20 (drawn as boxes when
# opened), and a loop that never ends; the first statement prints, so a bare run's first output
# marks the moment main's first line has run.
PROGRAM = """public class Loop {
    public static void main(String[] args) {
        System.out.println("start");
        int[] data = new int[1000];
        int[] small = new int[20];
        int a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        long sum = 0;
        double mean = 0;
        for (int i = 0;; i = (i + 1) % data.length) {
            data[i] += i + a; // @loop
            sum += data[i] + b + c + d + e + f;
            mean = sum / (i + 1.0);
            a = (a + 1) % 100;
            small[i % small.length] = a;
        }
    }
}
"""


def run(build, runs=RUNS, smoke=False, before=None):
    """Measures and prints, for each Java; returns the number of targets missed. smoke: a
    handful of runs, only to show that the section works. before: another build's stepper jar,
    its first stops measured beside this build's."""
    if before and not os.path.isfile(before):
        sys.exit(f"bench: no stepper jar {before}")
    return sum(run_one(build, runs, smoke, version, env, other, before)
               for other, (version, env) in enumerate(driver_runs.javas("stepper")))


def run_one(build, runs, smoke, version, java_env, other, before=None):
    """One Java's block; other: not the PATH's own Java."""
    steps = 50 if smoke else STEPS
    driver = os.path.join(build, "bench", "ombrel-stepper-latency")
    stepper = os.path.join(build, "dist", "ombrel-stepper.jar")
    checker = os.path.join(build, "dist", "ombrel-checker.jar")
    for path in (driver, stepper, checker):
        if not os.path.exists(path):
            sys.exit(f"bench: missing {path}")
    work = tempfile.mkdtemp(prefix="ombrel-bench-stepper-")
    try:
        source = os.path.join(work, "Loop.java")
        with open(source, "w") as f:
            f.write(PROGRAM)
        loop_line = next(i + 1 for i, line in enumerate(PROGRAM.split("\n")) if "@loop" in line)
        classes = os.path.join(work, "classes")
        os.mkdir(classes)
        subprocess.run(["javac", "-g", "-d", classes, source], check=True, env=java_env)
        print(f"  stepper on Java {version}: {runs} starts each way, {steps} steps ...",
              flush=True)
        env = dict(java_env, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run([driver, stepper, checker, source, classes, str(loop_line),
                                 str(runs), str(steps)] + ([os.path.abspath(before)] if before else []),
                                capture_output=True, text=True, env=env)
        if result.returncode != 0:
            sys.exit("bench: the stepper driver failed:\n" + result.stderr[-2000:])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    values = driver_runs.figures(result.stdout)

    def median(key):
        return statistics.median(values[key])

    def spread(key):
        return f"({min(values[key]):.1f}-{max(values[key]):.1f})"

    step, bare, alone, whole, spare, intent = (
        median(k) for k in ("step_ms", "bare_ms", "stepper_ms", "run_ms", "spare_ms", "intent_ms"))
    rss = values["stepper_rss_mb"][0]
    program = values["program_rss_mb"][0]
    steps = int(values["steps"][0])
    print()
    print(f"Step-by-step run on Java {version}; median (min-max) of {runs}; "
          f"load {'%.2f %.2f %.2f' % os.getloadavg()}")
    print(f"  one step: sent -> stop received and shown (ms) {step:8.1f} {spread('step_ms')}")
    print(f"  bare java, start -> first output (ms)        {bare:8.1f} {spread('bare_ms')}")
    print(f"  stepper alone, start -> first stop (ms)      {alone:8.1f} {spread('stepper_ms')}")
    print(f"  compile + stepper -> first stop (ms)         {whole:8.1f} {spread('run_ms')}"
          "   (nothing at all: a key pressed first thing)")
    print(f"  the same, \"Отладка\" opened 300 ms before (ms){intent:8.1f} {spread('intent_ms')}"
          "   (nothing prepared: no mark, no test, no edit)")
    print(f"  the same with the spare ready (ms)           {spare:8.1f} {spread('spare_ms')}"
          "   (after a stop mark, failed tests or an edit)")
    if before:
        for key, label in (("intent_before_ms", "\"Отладка\" opened, the stepper before (ms)"),
                           ("spare_before_ms", "spare ready, the stepper before (ms)")):
            print(f"  {label:<45}{median(key):8.1f} {spread(key)}   ({median(key) / bare:.2f} x; "
                  f"this build {median(key.replace('_before', '')) / bare:.2f} x)")
        print(f"    the stepper before: {before}")
    print(f"  a spare waiting, both JVMs resident (MB)     {median('spare_rss_mb'):8.1f}")
    print(f"  stepper's JVM after {steps} steps, resident (MB) {rss:8.1f}")
    print(f"  the program's JVM then, resident (MB)        {program:8.1f}   (not the stepper's)")
    missed = 0

    def verdict(ok):
        nonlocal missed
        missed += not ok
        return "met" if ok else "MISSED"

    print(f"  one step (ms)                                {step:8.1f}   target <= "
          f"{STEP_TARGET_MS:.0f}: {verdict(step <= STEP_TARGET_MS)}")
    for label, figure, target, before in (
            ("first stop / bare java, spare ready         ", spare, START_TARGET_SPARE, START_BEFORE_SPARE),
            ("first stop / bare java, nothing prepared    ", intent, START_TARGET_COLD,
             START_BEFORE_INTENT)):
        ratio = figure / bare
        print(f"  {label}{ratio:8.2f}   target <= {target:.1f} (before: {before}): {verdict(ratio <= target)}")
    print(f"  first stop / bare java, nothing at all      {whole / bare:8.2f}   (no target: the "
          f"shortcut pressed with no sign before it; before: {START_BEFORE_COLD})")
    print(f"  stepper's resident memory (MB)               {rss:8.1f}   target <= "
          f"{RSS_TARGET_MB:.0f}: {verdict(rss <= RSS_TARGET_MB)}")
    watch_step, back, record = median("watch_step_ms"), median("back_ms"), values["record_mb"][0]
    print(f"  one step, 5 watches + array boxes (ms)       {watch_step:8.1f} {spread('watch_step_ms')}"
          f"   target <= {WATCH_STEP_TARGET_MS:.0f}: {verdict(watch_step <= WATCH_STEP_TARGET_MS)}")
    print(f"  one step back, shown (ms)                    {back:8.1f} {spread('back_ms')}"
          f"   target <= {BACK_TARGET_MS:.0f}: {verdict(back <= BACK_TARGET_MS)}")
    print(f"  the record of 1,000 stops in the editor (MB) {record:8.1f}   target <= "
          f"{RECORD_TARGET_MB:.0f}: {verdict(record <= RECORD_TARGET_MB)}")
    driver_runs.keep_runs(build, f"stepper-{version}" if other else "stepper", values)
    return int(missed)


if __name__ == "__main__":
    driver_runs.run_alone(run, RUNS)
