#!/usr/bin/env python3
"""Measures Ombrel-mini against Geany side by side under a private Xvfb and prints medians,
min and max and, last, the ratios against their targets. Started by scripts/bench."""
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

HERE = os.path.dirname(os.path.abspath(__file__))
LARGE_LINES = 50000

# (key, what, unit, target ratio or None); the ratio is Ombrel-mini's median over the other's.
FIGURES = [
    ("start_empty", "start-up, no file", "ms", 0.40),
    ("rss_empty", "memory 1 s after start-up, no file", "MB", 0.90),
    ("start_large", f"start-up with {LARGE_LINES:,} lines", "ms", 0.50),
    ("rss_large", f"memory 1 s after start-up, {LARGE_LINES:,} lines", "MB", None),
    ("compile_run", "compile-and-run overhead (vs javac alone)", "ms", 0.02),
]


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


def measure_start(maptime, display, command, attempts=3):
    """Milliseconds until the main window is mapped and resident MB one second later."""
    for attempt in range(attempts):
        home = tempfile.mkdtemp(prefix="ombrel-bench-home-")
        try:
            result = subprocess.run(
                [maptime, "--settle-ms", "1000", "--log", os.path.join(home, "program.log"),
                 "--"] + command,
                env=clean_environment(display, home), capture_output=True, text=True,
                timeout=120)
            if result.returncode == 0:
                fields = dict(word.split("=") for word in result.stdout.split())
                return float(fields["map_ms"]), int(fields["rss_kb"]) / 1024.0
            with open(os.path.join(home, "program.log"), errors="replace") as log:
                print(f"bench: {command[0]} failed ({result.stderr.strip()}); its output:\n"
                      + log.read()[-2000:], file=sys.stderr)
        finally:
            shutil.rmtree(home, ignore_errors=True)
    sys.exit(f"bench: {command[0]} could not be measured")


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


def alternate(runs, first, second, label):
    """A warm-up of each, then A B A B ...; returns both lists of results."""
    print(f"  {label}: warm-up", end="", flush=True)
    first()
    second()
    a, b = [], []
    for run in range(runs):
        print(f" {run + 1}", end="", flush=True)
        a.append(first())
        b.append(second())
    print(f"  (load {load()})", flush=True)
    return a, b


def summary(values, unit):
    digits = 2 if unit == "ms" and max(values) < 100 else 1
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the configured build folder")
    parser.add_argument("--fixtures", required=True, help="tests/fixtures (record-terminal)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--only", choices=["checker", "judge"], help="measure one part alone")
    args = parser.parse_args()
    if args.only == "checker":
        return 1 if checker_bench.run(args.build) else 0
    if args.only == "judge":
        return judge_part(args.build)

    editor = os.path.join(args.build, "dist", "Ombrel-mini")
    maptime = os.path.join(args.build, "bench", "ombrel-maptime")
    overhead_tool = os.path.join(args.build, "bench", "ombrel-compile-run-overhead")
    terminal = os.path.join(args.fixtures, "record-terminal")
    geany = shutil.which("geany")
    for path in (editor, maptime, overhead_tool, terminal, geany):
        if not path or not os.access(path, os.X_OK):
            sys.exit(f"bench: missing {path}")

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
            measured = alternate(
                args.runs,
                lambda: measure_start(maptime, display, [editor] + extra),
                lambda: measure_start(maptime, display, [geany] + extra),
                f"start-up, {'no file' if not extra else 'large file'}")
            for name, runs in zip(("ombrel", "other"), measured):
                results[("start_" + scenario, name)] = [start for start, _ in runs]
                results[("rss_" + scenario, name)] = [rss for _, rss in runs]
        overhead, javac = alternate(
            args.runs, lambda: measure_overhead(overhead_tool, terminal, display, source),
            lambda: measure_javac(source), "compile-and-run overhead / javac")
        results[("compile_run", "ombrel")] = overhead
        results[("compile_run", "other")] = javac
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"Ombrel-mini against Geany {geany_version(geany)}; median (min-max) of {args.runs} "
          f"runs; load {load_before} before, {load()} after; "
          f"{time.monotonic() - started:.0f} s")
    print(f"{'':48}{'Ombrel-mini':>24}{'Geany / javac':>26}")
    for key, what, unit, _ in FIGURES:
        print(f"{what + ' (' + unit + ')':48}"
              f"{summary(results[(key, 'ombrel')], unit):>24}"
              f"{summary(results[(key, 'other')], unit):>26}")
    raw = os.path.join(args.build, "bench", "last-run.txt")
    with open(raw, "w") as out:
        for key, what, unit, _ in FIGURES:
            for name in ("ombrel", "other"):
                values = " ".join(f"{v:.2f}" for v in results[(key, name)])
                out.write(f"{key} {name} {unit}: {values}\n")
    print(f"Every run: {raw}")
    print()
    print("Ratios (Ombrel-mini median / Geany or javac median):")
    missed = 0
    for key, what, _, target in FIGURES:
        ratio = (statistics.median(results[(key, "ombrel")]) /
                 statistics.median(results[(key, "other")]))
        if target is None:
            verdict = "(no target)"
        elif ratio <= target:
            verdict = f"target <= {target:.2f}: met"
        else:
            verdict = f"target <= {target:.2f}: MISSED"
            missed += 1
        print(f"  {what:46}{ratio:8.3f}   {verdict}")
    print()
    missed += checker_bench.run(args.build)
    missed += judge_part(args.build)
    return 1 if missed else 0


def judge_part(build, tests=20, target=1.10):
    """Checking on tests: the runner's own time per test (from starting a test to its verdict)
    against a bare `java -cp <dir> Main < input` of the same program and input, run right after
    each test. Prints its block; returns 1 when the target is missed."""
    tool = os.path.join(build, "bench", "ombrel-judge-overhead")
    if not os.access(tool, os.X_OK):
        sys.exit(f"bench: missing {tool}")
    print(f"  checking on tests: {tests} tests, twice, each beside a bare java run "
          f"(load {load()})", flush=True)
    result = subprocess.run([tool, str(tests)], capture_output=True, text=True, timeout=1800)
    if result.returncode != 0:
        sys.exit(f"bench: checking on tests failed: {result.stderr.strip()}")
    fields = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    runner, bare = float(fields["runner_ms"]), float(fields["bare_ms"])
    ratio = runner / bare
    print()
    print(f"Checking on tests, median of {2 * tests} tests (ms); load {load()}")
    print(f"  {'runner, per test':46}{runner:10.1f}")
    print(f"  {'bare java -cp <dir> Main < input':46}{bare:10.1f}")
    print(f"  {'  of it: working folder and input.txt':46}{float(fields['prepare_ms']):10.1f}")
    print(f"  {'  of it: the program, start to end':46}{float(fields['program_ms']):10.1f}")
    print(f"  {'  of it: answer read, judged, folder removed':46}{float(fields['judge_ms']):10.1f}")
    print(f"  {'check pressed to first test, checker cold':46}{float(fields['compile_cold_ms']):10.1f}")
    print(f"  {'check pressed to first test, checker warm':46}{float(fields['compile_warm_ms']):10.1f}")
    raw = os.path.join(build, "bench", "last-run-judge.txt")
    with open(raw, "w") as out:
        out.write(result.stdout)
    verdict = "met" if ratio <= target else "MISSED"
    print(f"  {'runner / bare java':46}{ratio:10.3f}   target <= {target:.2f}: {verdict}")
    print(f"  Every run: {raw}")
    return 0 if ratio <= target else 1


def geany_version(geany):
    result = subprocess.run([geany, "--version"], capture_output=True, text=True)
    words = result.stdout.split()
    return words[1] if len(words) > 1 else "?"


if __name__ == "__main__":
    sys.exit(main())
