#!/usr/bin/env python3
"""The compile checker's figures: the time from a text change being sent to its findings
arriving on a 300-line program with one error, the checker warm, against a cold
`javac -d <tmp>` of the same file; the first answer after opening a file, median of 7, from a
checker started with its cache and warmed up as the window is painted (the editor's way; the
file checked 300 ms later), against one started at that moment without the class-data archive
or start-up cache the editor makes on first use (and, for the record, one started then with
it), side by side and alternated; its resident memory after 50 checks and 5 compiles for tests. Run by
bench.py, or alone: checker_bench.py --build build [--runs 15]."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import driver_runs


def bench_load():
    return "%.2f %.2f %.2f" % os.getloadavg()

HERE = os.path.dirname(os.path.abspath(__file__))
LINES = 300
RUNS = 15
MEMORY_CHECKS = 50
FIRST_RUNS = 7
FIRST_TARGET = 0.5  # first answer, warmed up at the first paint with the cache / started then without
LATENCY_TARGET = 0.15  # warm check / cold javac
RSS_TARGET_MB = 150.0
# What the figures were before the last round of work on them, printed beside their targets:
# the first-answer ratio on 17 as the issue that set the target measured it, the rest as the
# same bench measured them on a quiet machine (Java 25's memory before the checker collected
# its heap between checks that follow each other without a pause).
WAS = {
    17: {"first": "0.67-0.77 started with the check, archive", "rss": "75"},
    25: {"first": "0.54-0.56 started with the check, cache", "rss": "190.5"},
}
def program_with_one_error(path):
    """make_big_java.py's program of 300 lines with a misspelt name in its middle: an error
    found only after the whole program has been parsed and attributed, so the check does all
    of javac's analysis, not just its parse."""
    subprocess.run([sys.executable, os.path.join(HERE, "make_big_java.py"), path, str(LINES)],
                   check=True)
    with open(path) as f:
        lines = f.read().split("\n")
    middle = next(i for i in range(len(lines) // 2, len(lines)) if "return doubled" in lines[i])
    lines[middle] = lines[middle].replace("return doubled", "return doubld")
    with open(path, "w") as f:
        f.write("\n".join(lines))


def cold_javac(source, env):
    classes = tempfile.mkdtemp(prefix="ombrel-bench-classes-")
    try:
        start = time.perf_counter()
        subprocess.run(["javac", "-d", classes, source], capture_output=True, env=env)
        return (time.perf_counter() - start) * 1000.0
    finally:
        shutil.rmtree(classes, ignore_errors=True)


def run(build, runs=RUNS, smoke=False):
    """Measures and prints, for each Java; returns the number of targets missed. smoke: a
    handful of runs, only to show that the section works."""
    return sum(run_one(build, runs, smoke, version, env, first)
               for first, (version, env) in enumerate(driver_runs.javas("compile checker")))


def was_text(was, figure):
    return f" (was {was[figure]})" if figure in was else ""


def run_one(build, runs, smoke, version, env, other):
    """One Java's block; other: not the PATH's own Java."""
    first_runs, memory_checks = (2, 5) if smoke else (FIRST_RUNS, MEMORY_CHECKS)
    driver = os.path.join(build, "bench", "ombrel-checker-latency")
    jar = os.path.join(build, "dist", "ombrel-checker.jar")
    for path in (driver, jar):
        if not os.path.exists(path):
            sys.exit(f"bench: missing {path}")
    work = tempfile.mkdtemp(prefix="ombrel-bench-checker-")
    try:
        source = os.path.join(work, "Big.java")
        program_with_one_error(source)
        print(f"  compile checker on Java {version}: {first_runs} first answers each way, "
              f"{runs} warm checks, {memory_checks} for memory ...", flush=True)
        result = subprocess.run([driver, jar, source, str(runs), str(memory_checks),
                                 str(first_runs)],
                                capture_output=True, text=True, env=env)
        if result.returncode != 0:
            sys.exit("bench: the checker driver failed:\n" + result.stderr[-2000:])
        values = driver_runs.figures(result.stdout)
        print(f"  cold javac: {runs} runs", flush=True)
        javac = [cold_javac(source, env) for _ in range(runs)]
    finally:
        shutil.rmtree(work, ignore_errors=True)

    warm = statistics.median(values["warm_ms"])
    cold = statistics.median(javac)
    plain = values["first_plain_ms"]
    shared = values["first_shared_ms"]
    head = values["first_headstart_ms"]
    rss = values["rss_mb"][0]
    print()
    archive = "start-up cache" if int(version.split(".")[0]) >= 24 else "class-data archive"
    print(f"Compile checker on Java {version}, a {LINES}-line program with one error; "
          f"median (min-max) of {runs}; load {bench_load()}")
    print(f"  change sent -> findings, warm (ms)     {warm:8.1f} "
          f"({min(values['warm_ms']):.1f}-{max(values['warm_ms']):.1f})")
    print(f"  cold javac -d <tmp> (ms)               {cold:8.1f} ({min(javac):.1f}-{max(javac):.1f})")
    print(f"  first answer after opening a file, median (min-max) of {first_runs} (ms):")
    print(f"    checker started then, without the {archive:20}"
          f"{statistics.median(plain):8.1f} ({min(plain):.1f}-{max(plain):.1f})")
    print(f"    checker started then, with it{'':25}"
          f"{statistics.median(shared):8.1f} ({min(shared):.1f}-{max(shared):.1f})")
    print(f"    warmed up at the first paint, 300 ms before{'':11}"
          f"{statistics.median(head):8.1f} ({min(head):.1f}-{max(head):.1f})")
    print(f"  resident memory after {memory_checks} checks and 5 compiles (MB) {rss:8.1f}")
    print(f"    and 3 s later, the checker idle (MB)  {values['rss_idle_mb'][0]:8.1f}")
    missed = 0
    ratio = warm / cold
    verdict = "met" if ratio <= LATENCY_TARGET else "MISSED"
    missed += ratio > LATENCY_TARGET
    print(f"  warm check / cold javac                {ratio:8.3f}   target <= {LATENCY_TARGET}: {verdict}")
    major = int(version.split(".")[0])
    was = WAS.get(major, {})
    first_ratio = statistics.median(head) / statistics.median(plain)
    verdict = "met" if first_ratio <= FIRST_TARGET else "MISSED"
    missed += first_ratio > FIRST_TARGET
    print(f"  {'first answer, warmed up / started then without':46}{first_ratio:8.3f}   "
          f"target <= {FIRST_TARGET}: {verdict}{was_text(was, 'first')}")
    print(f"  {'  (started then with it / without)':46}"
          f"{statistics.median(shared) / statistics.median(plain):8.3f}")
    verdict = "met" if rss <= RSS_TARGET_MB else "MISSED"
    missed += rss > RSS_TARGET_MB
    print(f"  resident memory (MB)                   {rss:8.1f}   target <= {RSS_TARGET_MB:.0f}: "
          f"{verdict}{was_text(was, 'rss')}")
    values["javac_ms"] = javac
    driver_runs.keep_runs(build, f"checker-{version}" if other else "checker",
                          values)
    return int(missed)


if __name__ == "__main__":
    driver_runs.run_alone(run, RUNS)
