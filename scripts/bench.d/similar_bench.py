"""Similar works of a class (bench/SimilarWorksBench.cpp): generated classes of 30 and 300 works
compared as the class check compares them, the checker's start and every work's tokens
included; the comparing alone; and the class check's first verdict with the comparing beside it
and without. Targets: 30 works under 1 s, 300 works (44,850 pairs) under 10 s, the first
verdict beside the comparing at most 1.25 times the one without (the comparing starts only
after it, so what is left is the spread of a loaded machine)."""

import os
import subprocess
import sys


def load():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def run(build, fixtures, classes=(30, 300), runs=5):
    """Prints its block; returns how many targets were missed."""
    tool = os.path.join(build, "bench", "ombrel-similar-bench")
    if not os.access(tool, os.X_OK):
        sys.exit(f"bench: missing {tool}")
    targets = {30: 1000, 300: 10000}
    missed = 0
    raw = os.path.join(build, "bench", "last-run-similar.txt")
    with open(raw, "w") as out:
        print()
        print(f"Similar works of a class; load {load()}")
        for pupils in classes:
            result = subprocess.run([tool, fixtures, str(pupils), str(runs)],
                                    capture_output=True, text=True, timeout=3600)
            if result.returncode != 0:
                sys.exit(f"bench: similar works failed: {result.stderr.strip()}")
            out.write(result.stdout)
            f = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
            print(f"  {pupils} works of {f['tokens_per_work']} tokens, {f['pairs']} pairs, "
                  f"{f['cores']} cores (load {load()})")
            ms = float(f["similar_ms"])
            target = targets.get(pupils)
            verdict = "" if target is None else (
                f"   target < {target} ms: {'met' if ms < target else 'MISSED'}")
            missed += target is not None and ms >= target
            print(f"  {'tokens, fingerprints and pairs (ms)':46}{ms:10.0f}{verdict}")
            print(f"  {'the pairs alone (ms)':46}{float(f['compare_ms']):10.1f}")
            print(f"  {'pairs over 70 %':46}{int(f['pairs_over_threshold']):10d}")
            alone = float(f["first_verdict_alone_ms"])
            beside = float(f["first_verdict_beside_ms"])
            ratio = beside / alone
            missed += ratio > 1.25
            print(f"  {'first verdict alone (ms)':46}{alone:10.0f}")
            print(f"  {'first verdict, comparing beside (ms)':46}{beside:10.0f}")
            print(f"  {'beside / alone':46}{ratio:10.3f}   target <= 1.25: "
                  f"{'met' if ratio <= 1.25 else 'MISSED'}")
    print(f"  Every figure: {raw}")
    return missed
