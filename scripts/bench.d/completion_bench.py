#!/usr/bin/env python3
"""The list of names by meaning (scripts/bench --only completion): the members answer of the
warm compile checker after a dot on make_big_java.py's 300-line program, on a text the checker
has not seen and on the same text again, beside a warm check of that program (the two in
turns), and the filtering of the answer by each typed letter, median of RUNS."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import driver_runs

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 21
PROGRAM_LINES = 300
FIRST_TARGET = 1.2  # members answer after the dot / warm check
AGAIN_TARGET_MS = 50.0  # the same text asked about again
FILTER_TARGET_MS = 1.0  # one typed letter


def run(build, runs=RUNS):
    """Measures and prints, for each Java; returns the number of targets missed."""
    return sum(run_one(build, runs, version, env, other)
               for other, (version, env) in enumerate(driver_runs.javas("names by meaning")))


def run_one(build, runs, version, env, other):
    """One Java's block; other: not the PATH's own Java."""
    driver = os.path.join(build, "bench", "ombrel-completion-latency")
    jar = os.path.join(build, "dist", "ombrel-checker.jar")
    for path in (driver, jar):
        if not os.path.exists(path):
            sys.exit(f"bench: missing {path}")
    work = tempfile.mkdtemp(prefix="ombrel-bench-completion-")
    try:
        program = os.path.join(work, "Big.java")
        subprocess.run([sys.executable, os.path.join(HERE, "make_big_java.py"), program,
                        str(PROGRAM_LINES)], check=True)
        print(f"  names by meaning on Java {version}: {runs} members answers beside warm "
              f"checks ...", flush=True)
        result = subprocess.run([driver, jar, program, str(runs)], capture_output=True, text=True,
                                env=env)
        if result.returncode != 0:
            sys.exit("bench: the completion driver failed:\n" + result.stderr[-2000:])
        values = driver_runs.figures(result.stdout)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def line(what, key, digits=2):
        v = values[key]
        med = statistics.median(v)
        print(f"  {what:39}{med:8.{digits}f} ({min(v):.{digits}f}-{max(v):.{digits}f}) ms")
        return med

    print()
    print(f"Names by meaning on Java {version}; median (min-max) of {runs}; "
          f"load {'%.2f %.2f %.2f' % os.getloadavg()}")
    check = line(f"warm check, {PROGRAM_LINES} lines", "check_ms")
    first = line("members after the dot, new text", "first_ms")
    again = line("members, the same text again", "again_ms")
    filtered = line("filtering, one typed letter", "filter_ms", 3)
    print(f"  entries in the answer                  {int(values['entries'][0]):8d}")
    missed = 0
    ratio = first / check
    for what, value, target, fmt in (
            ("members after the dot / warm check", ratio, FIRST_TARGET, ".3f"),
            ("members, same text again (ms)", again, AGAIN_TARGET_MS, ".1f"),
            ("filtering, one letter (ms)", filtered, FILTER_TARGET_MS, ".3f")):
        verdict = "met" if value <= target else "MISSED"
        missed += value > target
        print(f"  {what:39}{value:8{fmt}}   target <= {target}: {verdict}")
    driver_runs.keep_runs(build, f"completion-{version}" if other else "completion", values)
    return int(missed)


if __name__ == "__main__":
    driver_runs.run_alone(run, RUNS)
