#!/usr/bin/env python3
"""Format and rename (scripts/bench --only format-rename): "Форматировать текст" of a
2,000-line program whose every line lost its indentation, and the rename answer of the warm
compile checker on make_big_java.py's 300-line program (a local used five times), each right
after a warm check of the same text, median of RUNS."""
import os
import statistics
import subprocess
import sys
import tempfile
import shutil

import driver_runs

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 15
FORMAT_LINES = 2000
PROGRAM_LINES = 300
NAME = "doubled"
FORMAT_TARGET_MS = 150.0
RENAME_TARGET = 1.5  # rename answer / warm check


def make(path, lines):
    subprocess.run([sys.executable, os.path.join(HERE, "make_big_java.py"), path, str(lines)],
                   check=True)


def run(build, runs=RUNS):
    """Measures and prints; returns the number of targets missed."""
    driver = os.path.join(build, "bench", "ombrel-format-rename-latency")
    jar = os.path.join(build, "dist", "ombrel-checker.jar")
    for path in (driver, jar):
        if not os.path.exists(path):
            sys.exit(f"bench: missing {path}")
    work = tempfile.mkdtemp(prefix="ombrel-bench-format-")
    try:
        messy = os.path.join(work, "Messy.java")
        make(messy, FORMAT_LINES)
        with open(messy) as f:
            flat = [line.lstrip(" ") for line in f.read().split("\n")]
        with open(messy, "w") as f:
            f.write("\n".join(flat))
        program = os.path.join(work, "Big.java")
        make(program, PROGRAM_LINES)
        print(f"  format and rename: {runs} formats of {FORMAT_LINES} lines, {runs} renames "
              f"beside warm checks ...", flush=True)
        result = subprocess.run([driver, jar, messy, program, NAME, str(runs)],
                                capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit("bench: the format and rename driver failed:\n" + result.stderr[-2000:])
        values = driver_runs.figures(result.stdout)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    fmt = statistics.median(values["format_ms"])
    check = statistics.median(values["check_ms"])
    rename = statistics.median(values["rename_ms"])
    print()
    print(f"Format and rename; median (min-max) of {runs}")
    print(f"  format of {FORMAT_LINES} lines (ms)             {fmt:8.1f} "
          f"({min(values['format_ms']):.1f}-{max(values['format_ms']):.1f})")
    print(f"  warm check, {PROGRAM_LINES} lines (ms)             {check:8.1f} "
          f"({min(values['check_ms']):.1f}-{max(values['check_ms']):.1f})")
    print(f"  rename answer, same text (ms)          {rename:8.1f} "
          f"({min(values['rename_ms']):.1f}-{max(values['rename_ms']):.1f}), "
          f"{int(values['sites'][0])} places")
    missed = 0
    verdict = "met" if fmt <= FORMAT_TARGET_MS else "MISSED"
    missed += fmt > FORMAT_TARGET_MS
    print(f"  format (ms)                            {fmt:8.1f}   "
          f"target <= {FORMAT_TARGET_MS:.0f}: {verdict}")
    ratio = rename / check
    verdict = "met" if ratio <= RENAME_TARGET else "MISSED"
    missed += ratio > RENAME_TARGET
    print(f"  rename / warm check                    {ratio:8.3f}   "
          f"target <= {RENAME_TARGET}: {verdict}")
    driver_runs.keep_runs(build, "format-rename", values)
    return int(missed)


if __name__ == "__main__":
    driver_runs.run_alone(run, RUNS)
