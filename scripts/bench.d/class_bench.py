"""The class check: the fixture class scaled to 30 pupils x 20 tests, checked with one worker and
with the machine's workers (its cores, at most 8), and the sandbox's cost on one test
(bench/ClassCheckBench.cpp). Targets: the workers' wall time at most 1.3 times the one worker's
divided by the workers; a test in the sandbox at most 1.15 times the same test without it."""

import os
import subprocess
import sys


def load():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def run(build, fixtures, pupils=30, tests=20, runs=20):
    """Prints its block; returns how many targets were missed."""
    tool = os.path.join(build, "bench", "ombrel-class-check-bench")
    if not os.access(tool, os.X_OK):
        sys.exit(f"bench: missing {tool}")
    print(f"  class check: {pupils} pupils x {tests} tests (load {load()})", flush=True)
    result = subprocess.run([tool, fixtures, str(pupils), str(tests), str(runs)],
                            capture_output=True, text=True, timeout=3600)
    if result.returncode != 0:
        sys.exit(f"bench: class check failed: {result.stderr.strip()}")
    fields = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    raw = os.path.join(build, "bench", "last-run-class.txt")
    with open(raw, "w") as out:
        out.write(result.stdout)
    print()
    print(f"Class check, {fields['pupils']} pupils x {fields['tests']} tests, sandbox "
          f"{fields['sandbox']}; load {load()}")
    print(f"  {'one worker, wall (ms)':46}{float(fields['one_worker_ms']):10.0f}")
    print(f"  {fields['workers'] + ' workers, wall (ms)':46}{float(fields['workers_ms']):10.0f}")
    print(f"  {'one test without the sandbox (ms)':46}{float(fields['test_without_sandbox_ms']):10.1f}")
    print(f"  {'one test in the sandbox (ms)':46}{float(fields['test_in_sandbox_ms']):10.1f}")
    missed = 0
    for key, what, target in (("sharing_ratio", "workers / (one worker / workers)", 1.3),
                              ("sandbox_ratio", "in the sandbox / without", 1.15)):
        ratio = float(fields[key])
        met = ratio <= target
        missed += not met
        print(f"  {what:46}{ratio:10.3f}   target <= {target:.2f}: {'met' if met else 'MISSED'}")
    print(f"  Every figure: {raw}")
    return missed
