#!/usr/bin/env python3
"""The find bar's figures on make_big_java.py's 50,000-line program: the time from the third
letter of "int" typed into "Найти" until every match is found and those on the screen are
marked and drawn, and "Заменить все" of every "length" (about 10,000), each run on the text as
loaded; medians of RUNS. Run by bench.py, or alone: find_bench.py --build build."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LINES = 50000
RUNS = 7
TYPE_TARGET_MS = 30.0
REPLACE_TARGET_MS = 200.0


def run(build, runs=RUNS):
    """Prints the block; returns how many targets were missed."""
    tool = os.path.join(build, "bench", "ombrel-find-latency")
    if not os.access(tool, os.X_OK):
        sys.exit(f"bench: missing {tool}")
    with tempfile.TemporaryDirectory(prefix="ombrel-find-") as work:
        source = os.path.join(work, "Big.java")
        subprocess.run([sys.executable, os.path.join(HERE, "make_big_java.py"), source,
                        str(LINES)], check=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run([tool, source, "int", "length", str(runs)], capture_output=True,
                                text=True, env=env, timeout=600)
    if result.returncode != 0:
        sys.exit(f"bench: the find bar's figures failed: {result.stderr.strip()}")
    fields = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    typed, replaced = float(fields["type_ms"]), float(fields["replace_ms"])
    missed = 0
    print()
    print(f"Find bar on the {LINES:,}-line file, median of {runs} (ms)")
    for what, value, target in (
            (f"third letter of \"int\" typed, {fields['found']} matches", typed, TYPE_TARGET_MS),
            (f"\"Заменить все\" of {fields['replaced']} matches", replaced, REPLACE_TARGET_MS)):
        verdict = "met" if value <= target else "MISSED"
        missed += value > target
        print(f"  {what:46}{value:10.1f}   target <= {target:.0f}: {verdict}")
    raw = os.path.join(build, "bench", "last-run-find.txt")
    with open(raw, "w") as out:
        out.write(result.stdout)
    print(f"  Every run: {raw}")
    return missed


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=RUNS)
    args = parser.parse_args()
    sys.exit(1 if run(args.build, args.runs) else 0)
