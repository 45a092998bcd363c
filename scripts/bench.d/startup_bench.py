#!/usr/bin/env python3
"""Start-up and memory against the floor alone (scripts/bench --only startup): the start-up
part of bench.py without Geany, compile-and-run, the checker and the judge, so a change to the
start-up can be measured quickly. --before PATH adds another build of the editor (its dist
folder's Ombrel-mini) to the same alternation, so a change is seen before and after under the
same load. Prints medians, min and max, and the ratios to the floor with their targets."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# (key, what, target, before); the ratio is the editor's median over the floor's. "before" is
# the ratio of the code before the start-up and memory work that set these targets, measured
# side by side on a quiet 15-core machine: memory as the issue that set them found it, start-up
# from the first run of that round.
TARGETS = [
    ("start_empty", "start-up, no file", 1.15, 1.19),
    ("rss5000_empty", "memory 5 s after map, no file", 1.10, 1.16),
    ("start_large", "start-up, large file", 1.15, 1.32),
    ("rss5000_large", "memory 5 s after map, large file", 1.15, 1.40),
]
# key -> (target, before), for bench.py's own table of ratios.
FLOOR_TARGETS = {key: (target, before) for key, _, target, before in TARGETS}


def verdict(ratio, target, before):
    """'target <= T (was B): met' or '... MISSED'."""
    return (f"target <= {target:.2f} (was {before:.2f}): "
            + ("met" if ratio <= target else "MISSED"))


def run(build, runs, before=None):
    """Returns the number of targets the editor (this build's) missed."""
    import bench  # its measuring helpers; imported here, as bench.py imports this module

    programs = [("Ombrel-mini", os.path.join(build, "dist", "Ombrel-mini"))]
    if before:
        programs.append(("before", before))
    programs.append(("floor", os.path.join(build, "bench", "ombrel-floor")))
    maptime = os.path.join(build, "bench", "ombrel-maptime")
    # Without its checker beside it an editor starts no checker and holds no copy of the text
    # for it: its memory would not compare.
    for name, path in programs[:-1]:
        if not os.path.exists(os.path.join(os.path.dirname(path), "ombrel-checker.jar")):
            sys.exit(f"bench: {path} has no ombrel-checker.jar beside it")
    for path in [maptime] + [path for _, path in programs]:
        if not os.access(path, os.X_OK):
            sys.exit(f"bench: missing {path}")

    work = tempfile.mkdtemp(prefix="ombrel-bench-")
    source = os.path.join(work, "Big.java")
    subprocess.run([sys.executable, os.path.join(bench.HERE, "make_big_java.py"), source,
                    str(bench.LARGE_LINES)], check=True)
    server, display = bench.start_xvfb()
    results = {}
    load_before = bench.load()
    started = time.monotonic()
    try:
        print(f"bench: Xvfb on {display}, {runs} runs each, alternating "
              f"{', '.join(name for name, _ in programs)}; load {load_before}")
        for scenario, extra in (("empty", []), ("large", [source])):
            measured = bench.start_ups(runs, maptime, display,
                                       [[path] + extra for _, path in programs],
                                       f"start-up, {'no file' if not extra else 'large file'}")
            for (name, _), (starts, memories) in zip(programs, measured):
                results[(f"start_{scenario}", name)] = starts
                for figure in memories[0]:
                    results[(f"{figure}_{scenario}", name)] = [memory[figure]
                                                               for memory in memories]
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"Start-up against the floor; median (min-max) of {runs} runs, start-up of "
          f"{runs * (1 + bench.QUICK_STARTS)}; load {load_before} "
          f"before, {bench.load()} after; {time.monotonic() - started:.0f} s")
    print(f"{'':48}" + "".join(f"{name:>22}" for name, _ in programs))
    figures = [f for f in bench.FIGURES if (f[0], "floor") in results]
    for key, what, unit in figures:
        print(f"{what + ' (' + unit + ')':48}" +
              "".join(f"{bench.summary(results[(key, name)], unit):>22}" for name, _ in programs))
    raw = os.path.join(build, "bench", "last-run-startup.txt")
    with open(raw, "w") as out:
        for key, _, unit in figures:
            for name, _ in programs:
                values = " ".join(f"{v:.2f}" for v in results[(key, name)])
                out.write(f"{key} {name} {unit}: {values}\n")
    print(f"Every run: {raw}")

    print()
    print("Ratios to the floor (median / the floor's median):")
    missed = 0
    for key, what, target, before in TARGETS:
        floor = statistics.median(results[(key, "floor")])
        for name, _ in programs[:-1]:
            ratio = statistics.median(results[(key, name)]) / floor
            if name == "Ombrel-mini" and ratio > target:
                missed += 1
            print(f"  {what + ', ' + name:46}{ratio:8.3f}   {verdict(ratio, target, before)}")
    return missed
