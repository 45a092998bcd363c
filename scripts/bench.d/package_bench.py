"""Opening a problem package as a task (bench/PackageOpenBench.cpp): a 2023-07 package of 100
secret tests and a sample made into a task folder in the cache, into an empty cache and again
over the last opening, and the same package as a .zip with its unpacking. Target: each at most
1 s."""

import os
import subprocess
import sys


def run(build, tests=100, runs=7):
    """Prints its block; returns how many targets were missed."""
    tool = os.path.join(build, "bench", "ombrel-package-bench")
    if not os.access(tool, os.X_OK):
        sys.exit(f"bench: missing {tool}")
    result = subprocess.run([tool, str(tests), str(runs)], capture_output=True, text=True,
                            timeout=600)
    if result.returncode != 0:
        sys.exit(f"bench: opening a package failed: {result.stderr.strip()}")
    raw = os.path.join(build, "bench", "last-run-package.txt")
    with open(raw, "w") as out:
        out.write(result.stdout)
    f = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    print()
    print(f"Opening a problem package of {f['tests']} tests, median of {f['runs']}")
    missed = 0
    for key, what in (("first_open_ms", "the folder, into an empty cache (ms)"),
                      ("reopen_ms", "the folder, opened again (ms)"),
                      ("zip_open_ms", "its .zip, unpacked and opened (ms)")):
        ms = float(f[key])
        missed += ms > 1000
        print(f"  {what:46}{ms:10.1f}   target <= 1000 ms: {'met' if ms <= 1000 else 'MISSED'}")
    print(f"  Every figure: {raw}")
    return missed
