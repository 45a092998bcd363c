#!/usr/bin/env python3
"""Measures Ombrel-mini against the floor (a bare QsciScintilla window, bench/Floor.cpp) and
Geany side by side under a private Xvfb and prints medians, min and max and, last, the ratios
against their targets. Started by scripts/bench."""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import checker_bench
import completion_bench
import driver_runs
import find_bench
import format_rename_bench
import class_bench
import similar_bench
import package_bench
import footprint_bench
import startup_bench
import stepper_bench

HERE = os.path.dirname(os.path.abspath(__file__))
LARGE_LINES = 50000

MOMENTS_MS = (1000, 5000)
# Starts timed alone, per start whose memory is read, and when they are stopped after the map.
QUICK_STARTS = 2
QUICK_MOMENT_MS = 300
PROGRAMS = ("ombrel", "floor", "other")

# (key, what, unit) of every figure, for the programs that have it; memory is read at each
# moment after the window is mapped: resident (VmRSS) and its private part (RssAnon).
FIGURES = []
for _scenario, _what in (("empty", "no file"), ("large", f"{LARGE_LINES:,} lines")):
    FIGURES.append((f"start_{_scenario}", f"start-up, {_what}", "ms"))
    for _ms in MOMENTS_MS:
        FIGURES.append((f"rss{_ms}_{_scenario}", f"memory {_ms // 1000} s after map, {_what}", "MB"))
        FIGURES.append((f"anon{_ms}_{_scenario}", "  of which private (RssAnon)", "MB"))
FIGURES.append(("compile_run", "compile-and-run overhead (vs javac alone)", "ms"))

# (key, against, target ratio or None); the ratio is Ombrel-mini's median over the other's.
RATIOS = [
    ("start_empty", "other", 0.40),
    ("rss1000_empty", "other", 0.90),
    ("rss5000_empty", "other", None),
    ("start_large", "other", 0.50),
    ("rss5000_large", "other", None),
    ("compile_run", "other", 0.02),
    ("start_empty", "floor", startup_bench.FLOOR_TARGETS["start_empty"][0]),
    ("rss1000_empty", "floor", None),
    ("rss5000_empty", "floor", startup_bench.FLOOR_TARGETS["rss5000_empty"][0]),
    ("anon5000_empty", "floor", None),
    ("start_large", "floor", startup_bench.FLOOR_TARGETS["start_large"][0]),
    ("rss5000_large", "floor", startup_bench.FLOOR_TARGETS["rss5000_large"][0]),
    ("anon5000_large", "floor", None),
]
# The class check in a smoke run: a few pupils and tests instead of a class.
CLASS_SMOKE = {"pupils": 3, "tests": 2, "runs": 2}
SIMILAR_SMOKE = {"classes": (5,), "runs": 1}
AGAINST = {"other": "Geany or javac", "floor": "the floor"}


def load():
    return "%.2f %.2f %.2f" % os.getloadavg()


def start_xvfb():
    """A private X server on a free display, which Xvfb picks itself and reports back."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            server.kill()
            sys.exit("bench: Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def clean_environment(display, home):
    """What every measured program sees: a fresh, empty HOME and nothing of this session's
    desktop, so neither program can reuse a configuration, a session or a running instance."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "QT_", "GTK_", "DBUS_", "WAYLAND_", "SESSION_MANAGER",
                                "DESKTOP_SESSION", "OMBREL_"))}
    runtime = os.path.join(home, ".runtime")
    os.mkdir(runtime, 0o700)
    env.update(HOME=home, DISPLAY=display, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8")
    return env


def measure_start(maptime, display, command, attempts=3, moments_ms=MOMENTS_MS):
    """Milliseconds until the main window is mapped, then {"rss1000": MB, "anon1000": MB, ...}
    read at each moment after that map from the process that was started."""
    moments = ",".join(str(ms) for ms in moments_ms)
    for attempt in range(attempts):
        home = tempfile.mkdtemp(prefix="ombrel-bench-home-")
        try:
            result = subprocess.run(
                [maptime, "--memory-at-ms", moments, "--log", os.path.join(home, "program.log"),
                 "--"] + command,
                env=clean_environment(display, home), capture_output=True, text=True,
                timeout=120)
            if result.returncode == 0:
                fields = dict(word.split("=") for word in result.stdout.split())
                # The window that was timed must belong to the process whose memory was read.
                if fields["window_pid"] != fields["pid"]:
                    sys.exit(f"bench: {command[0]}: the mapped window belongs to process "
                             f"{fields['window_pid']}, not to {fields['pid']}")
                memory = {}
                for ms in moments_ms:
                    memory[f"rss{ms}"] = int(fields[f"rss_kb@{ms}"]) / 1024.0
                    memory[f"anon{ms}"] = int(fields[f"anon_kb@{ms}"]) / 1024.0
                return float(fields["map_ms"]), memory
            with open(os.path.join(home, "program.log"), errors="replace") as log:
                print(f"bench: {command[0]} failed ({result.stderr.strip()}); its output:\n"
                      + log.read()[-2000:], file=sys.stderr)
        finally:
            shutil.rmtree(home, ignore_errors=True)
    sys.exit(f"bench: {command[0]} could not be measured")


def start_ups(runs, maptime, display, commands, label):
    """Per command, the map times and the memory readings of `runs` alternated starts, the map
    times followed by those of QUICK_STARTS times as many starts stopped soon after their map.
    A start moves by several milliseconds with the machine's other work, its memory by a tenth
    of a megabyte: the start-up's median rests on three times the starts the memory needs,
    alternated the same way, without the five seconds each memory reading waits."""
    measured = alternate(runs, [lambda command=command: measure_start(maptime, display, command)
                                for command in commands], label)
    quick = alternate(runs * QUICK_STARTS,
                      [lambda command=command: measure_start(
                          maptime, display, command, moments_ms=(QUICK_MOMENT_MS,))
                       for command in commands], label + ", starts alone")
    return [([start for start, _ in full] + [start for start, _ in alone], [m for _, m in full])
            for full, alone in zip(measured, quick)]


def measure_overhead(overhead_tool, terminal, display, source):
    home = tempfile.mkdtemp(prefix="ombrel-bench-home-")
    try:
        env = clean_environment(display, home)
        env["TMPDIR"] = home
        result = subprocess.run([overhead_tool, terminal, source], env=env, capture_output=True,
                                text=True, timeout=300)
        if result.returncode != 0:
            sys.exit(f"bench: compile-and-run overhead failed: {result.stderr.strip()}")
        return float(result.stdout.split("=")[1])
    finally:
        shutil.rmtree(home, ignore_errors=True)


def measure_javac(source):
    classes = tempfile.mkdtemp(prefix="ombrel-bench-classes-")
    try:
        start = time.perf_counter()
        result = subprocess.run(["javac", "-d", classes, source], capture_output=True, text=True)
        elapsed = (time.perf_counter() - start) * 1000.0
        if result.returncode != 0:
            sys.exit("bench: javac failed:\n" + result.stderr[-2000:])
        return elapsed
    finally:
        shutil.rmtree(classes, ignore_errors=True)


def alternate(runs, measures, label):
    """A warm-up of each, then A B C A B C ...; returns one list of results per measure."""
    print(f"  {label}: warm-up", end="", flush=True)
    for measure in measures:
        measure()
    results = [[] for _ in measures]
    for run in range(runs):
        print(f" {run + 1}", end="", flush=True)
        for measure, values in zip(measures, results):
            values.append(measure())
    print(f"  (load {load()})", flush=True)
    return results


def summary(values, unit):
    if not values:
        return "-"
    digits = 2 if unit == "ms" and max(values) < 100 else 1
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def busy_cores(seconds=1.0):
    """Each core's busy share over a short look at /proc/stat."""
    def ticks():
        times = {}
        with open("/proc/stat") as stat:
            for line in stat:
                words = line.split()
                if words[0].startswith("cpu") and words[0] != "cpu":
                    numbers = [int(w) for w in words[1:]]
                    times[int(words[0][3:])] = (sum(numbers), numbers[3] + numbers[4])
        return times
    first = ticks()
    time.sleep(seconds)
    second = ticks()
    return {cpu: 1.0 - (second[cpu][1] - first[cpu][1]) /
            max(1, second[cpu][0] - first[cpu][0]) for cpu in second if cpu in first}


def pin(count):
    """Pins this process, and so every program it starts (editor, JVMs, Xvfb), to the count
    least busy cores it may use, through taskset; checks that a child sees only those."""
    allowed = sorted(os.sched_getaffinity(0))
    if count > len(allowed):
        sys.exit(f"bench: --cores {count}, but only {len(allowed)} cores may be used")
    busy = busy_cores()
    chosen = sorted(sorted(allowed, key=lambda cpu: busy.get(cpu, 1.0))[:count])
    cpus = ",".join(str(cpu) for cpu in chosen)
    subprocess.run(["taskset", "-pc", cpus, str(os.getpid())], check=True,
                   stdout=subprocess.DEVNULL)
    seen = subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()
    if sorted(os.sched_getaffinity(0)) != chosen or seen != str(count):
        sys.exit(f"bench: pinning to cores {cpus} did not hold (a child sees {seen} cores)")
    print(f"bench: pinned to {count} cores ({cpus}; a child's nproc says {seen}); "
          f"load {load()}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the configured build folder")
    parser.add_argument("--fixtures", required=True, help="tests/fixtures (record-terminal)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--only", choices=["checker", "judge", "stepper", "startup",
                                           "format-rename", "completion", "find", "class",
                                           "similar", "package", "footprint"],
                        help="measure one part alone")
    parser.add_argument("--before", help="with --only startup: another build's Ombrel-mini, "
                        "measured in the same alternation; with --only stepper: another "
                        "build's ombrel-stepper.jar, its first stops in the same rounds")
    parser.add_argument("--cores", type=int,
                        help="every section pinned to this many cores (taskset), as on a "
                        "school's machine: the least busy of those this process may use")
    parser.add_argument("--smoke", action="store_true",
                        help="every section once with a handful of runs, targets not enforced: "
                        "shows that each section still builds and runs (scripts/test)")
    args = parser.parse_args()
    if args.cores:
        pin(args.cores)
    missed = measure(args)
    if args.smoke:
        print("bench: smoke run, every section ran; its figures are too few to judge a target")
        return 0
    return 1 if missed else 0


def measure(args):
    """Runs the sections asked for; returns the number of targets missed. A section that cannot
    run ends the benchmark with a message and a failing status."""
    if args.smoke:
        args.runs = 1
    section_runs = 2 if args.smoke else None
    if args.only == "checker":
        return checker_bench.run(args.build, section_runs or checker_bench.RUNS, args.smoke)
    if args.only == "stepper":
        return stepper_bench.run(args.build, section_runs or stepper_bench.RUNS, args.smoke,
                                 args.before)
    if args.only == "startup":
        return startup_bench.run(args.build, args.runs, args.before)
    if args.only == "judge":
        return judge_part(args.build, *((3, 2) if args.smoke else (20, 8)))
    if args.only == "format-rename":
        return format_rename_bench.run(args.build, section_runs or format_rename_bench.RUNS)
    if args.only == "completion":
        return completion_bench.run(args.build, section_runs or completion_bench.RUNS)
    if args.only == "find":
        return find_bench.run(args.build, section_runs or find_bench.RUNS)
    if args.only == "class":
        return class_bench.run(args.build, args.fixtures, **CLASS_SMOKE if args.smoke else {})
    if args.only == "similar":
        return similar_bench.run(args.build, args.fixtures, **SIMILAR_SMOKE if args.smoke else {})
    if args.only == "package":
        return package_bench.run(args.build, runs=2 if args.smoke else 7)
    if args.only == "footprint":
        return footprint_bench.run(args.build, args.smoke)

    editor = os.path.join(args.build, "dist", "Ombrel-mini")
    maptime = os.path.join(args.build, "bench", "ombrel-maptime")
    floor = os.path.join(args.build, "bench", "ombrel-floor")
    overhead_tool = os.path.join(args.build, "bench", "ombrel-compile-run-overhead")
    terminal = os.path.join(args.fixtures, "record-terminal")
    geany = shutil.which("geany")
    for path in (editor, maptime, floor, overhead_tool, terminal, geany):
        if not path or not os.access(path, os.X_OK):
            sys.exit(f"bench: missing {path}")
    commands = {"ombrel": editor, "floor": floor, "other": geany}

    work = tempfile.mkdtemp(prefix="ombrel-bench-")
    source = os.path.join(work, "Big.java")
    subprocess.run([sys.executable, os.path.join(HERE, "make_big_java.py"), source,
                    str(LARGE_LINES)], check=True)
    server, display = start_xvfb()
    results = {}
    started = time.monotonic()
    load_before = load()
    try:
        print(f"bench: Xvfb on {display}, {args.runs} runs each, "
              f"{os.path.getsize(source) / 1e6:.1f} MB Java file; load {load_before}")
        for scenario, extra in (("empty", []), ("large", [source])):
            measured = start_ups(args.runs, maptime, display,
                                 [[commands[name]] + extra for name in PROGRAMS],
                                 f"start-up, {'no file' if not extra else 'large file'}")
            for name, (starts, memories) in zip(PROGRAMS, measured):
                results[("start_" + scenario, name)] = starts
                for figure in memories[0]:
                    results[(f"{figure}_{scenario}", name)] = [memory[figure]
                                                               for memory in memories]
        overhead, javac = alternate(
            args.runs, [lambda: measure_overhead(overhead_tool, terminal, display, source),
                        lambda: measure_javac(source)], "compile-and-run overhead / javac")
        results[("compile_run", "ombrel")] = overhead
        results[("compile_run", "floor")] = []
        results[("compile_run", "other")] = javac
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"Ombrel-mini against the floor (one QsciScintilla in a bare window) and Geany "
          f"{geany_version(geany)};\nmedian (min-max) of {args.runs} runs, start-up of "
          f"{args.runs * (1 + QUICK_STARTS)}; load {load_before} "
          f"before, {load()} after; {time.monotonic() - started:.0f} s")
    print(f"{'':48}{'Ombrel-mini':>22}{'floor':>22}{'Geany / javac':>24}")
    for key, what, unit in FIGURES:
        print(f"{what + ' (' + unit + ')':48}" +
              "".join(f"{summary(results[(key, name)], unit):>{width}}"
                      for name, width in zip(PROGRAMS, (22, 22, 24))))
    raw = os.path.join(args.build, "bench", "last-run.txt")
    with open(raw, "w") as out:
        for key, what, unit in FIGURES:
            for name in PROGRAMS:
                if results[(key, name)]:
                    values = " ".join(f"{v:.2f}" for v in results[(key, name)])
                    out.write(f"{key} {name} {unit}: {values}\n")
    print(f"Every run: {raw}")
    missed = 0
    whats = {key: what.strip() for key, what, _ in FIGURES}
    whats.update({f"anon{ms}_{s}": f"private memory {ms // 1000} s after map, {w}"
                  for ms in MOMENTS_MS
                  for s, w in (("empty", "no file"), ("large", f"{LARGE_LINES:,} lines"))})
    for against in ("other", "floor"):
        print()
        print(f"Ratios (Ombrel-mini median / {AGAINST[against]} median):")
        for key, other, target in RATIOS:
            if other != against:
                continue
            ratio = (statistics.median(results[(key, "ombrel")]) /
                     statistics.median(results[(key, other)]))
            if target is None:
                verdict = "(no target)"
            elif other == "floor":
                verdict = startup_bench.verdict(ratio, target,
                                                startup_bench.FLOOR_TARGETS[key][1])
            elif ratio <= target:
                verdict = f"target <= {target:.2f}: met"
            else:
                verdict = f"target <= {target:.2f}: MISSED"
            if target is not None and ratio > target:
                missed += 1
            print(f"  {whats[key]:46}{ratio:8.3f}   {verdict}")
    print()
    missed += checker_bench.run(args.build, section_runs or checker_bench.RUNS, args.smoke)
    missed += judge_part(args.build, *((3, 2) if args.smoke else (20, 8)))
    missed += stepper_bench.run(args.build, section_runs or stepper_bench.RUNS, args.smoke)
    missed += format_rename_bench.run(args.build, section_runs or format_rename_bench.RUNS)
    missed += completion_bench.run(args.build, section_runs or completion_bench.RUNS)
    missed += find_bench.run(args.build, section_runs or find_bench.RUNS)
    missed += class_bench.run(args.build, args.fixtures, **CLASS_SMOKE if args.smoke else {})
    missed += similar_bench.run(args.build, args.fixtures, **SIMILAR_SMOKE if args.smoke else {})
    missed += package_bench.run(args.build, runs=2 if args.smoke else 7)
    missed += footprint_bench.run(args.build, args.smoke)
    return missed


def judge_part(build, tests=20, rounds=8, target=1.05):
    """Checking on tests, for each Java: the runner's own time per test (from starting a test
    to its verdict) against a bare `java <the runner's JVM options> -cp <dir> Main < input` of
    the same program and input, run right after each test. Prints its blocks; returns the
    number of targets missed."""
    return sum(judge_one(build, tests, rounds, target, version, env, other)
               for other, (version, env) in enumerate(driver_runs.javas("checking on tests")))


def judge_one(build, tests, rounds, target, version, env, other):
    """One Java's block; other: not the PATH's own Java."""
    tool = os.path.join(build, "bench", "ombrel-judge-overhead")
    if not os.access(tool, os.X_OK):
        sys.exit(f"bench: missing {tool}")
    print(f"  checking on tests on Java {version}: {tests} tests, {rounds} rounds, each test "
          f"beside a bare java run (load {load()})", flush=True)
    result = subprocess.run([tool, str(tests), str(rounds)], capture_output=True, text=True,
                            timeout=1800, env=env)
    if result.returncode != 0:
        sys.exit(f"bench: checking on tests failed: {result.stderr.strip()}")
    fields = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    runner = float(fields["runner_ms"])
    # Each way against the bare runs beside its own rounds: the load they met is the same.
    bare_in, bare_plain = float(fields["bare_sandbox_ms"]), float(fields["bare_plain_ms"])
    print()
    plain = float(fields["runner_plain_ms"])
    sandboxed = fields["sandbox"] == "bwrap"
    print(f"Checking on tests on Java {version}, median of {rounds // 2 * tests} tests each (ms); "
          f"load {load()}")
    print(f"  {'runner, per test, as F5 runs it' + (' (bwrap)' if sandboxed else ''):46}"
          f"{runner:10.1f}")
    print(f"  {'runner, per test, without the sandbox':46}{plain:10.1f}")
    print(f"  {'bare java <options> -cp <dir> Main < input':46}{bare_in:10.1f}")
    print(f"  {'  the same beside the runs without the sandbox':46}{bare_plain:10.1f}")
    print(f"  {'  of it: working folder and input.txt':46}{float(fields['prepare_ms']):10.1f}")
    print(f"  {'  of it: the program, start to end':46}{float(fields['program_ms']):10.1f}")
    print(f"  {'  the same without the sandbox':46}{float(fields['program_plain_ms']):10.1f}")
    print(f"  {'  of it: tree killed, answer read and judged':46}{float(fields['judge_ms']):10.1f}")
    print(f"  {'the program CPU time, as the time limit counts':46}{float(fields['program_cpu_ms']):10.1f}")
    print(f"  {'check pressed to first test, checker cold':46}{float(fields['compile_cold_ms']):10.1f}")
    print(f"  {'check pressed to first test, checker warm':46}{float(fields['compile_warm_ms']):10.1f}")
    raw = os.path.join(build, "bench",
                       f"last-run-judge-{version}.txt" if other else "last-run-judge.txt")
    with open(raw, "w") as out:
        out.write(result.stdout)
    missed = 0
    for label, figure, bare in (("runner / bare java" + (", in the sandbox" if sandboxed else ""),
                                 runner, bare_in),
                                ("runner / bare java, without the sandbox", plain, bare_plain)):
        ratio = figure / bare
        verdict = "met" if ratio <= target else "MISSED"
        missed += ratio > target
        print(f"  {label:46}{ratio:10.3f}   target <= {target:.2f}: {verdict}")
        if not sandboxed:
            break
    print(f"  Every run: {raw}")
    return missed


def geany_version(geany):
    result = subprocess.run([geany, "--version"], capture_output=True, text=True)
    words = result.stdout.split()
    return words[1] if len(words) > 1 else "?"


if __name__ == "__main__":
    sys.exit(main())
