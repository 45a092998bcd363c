"""What the benchmark sections share around their C++ drivers: reading a driver's
"key=value" lines, keeping every run in build/bench/, and running a section alone."""
import argparse
import os
import subprocess
import sys

# The Javas a section is measured on besides the PATH's (Debian's 17), where installed.
OTHER_JAVAS = ["/usr/lib/jvm/temurin-25-jdk-amd64"]


def java_version(env):
    result = subprocess.run(["java", "-version"], capture_output=True, text=True, env=env)
    first = (result.stderr.splitlines() or ["?"])[0]
    return first.split('"')[1] if '"' in first else first


def javas(section):
    """(version, environment) for the PATH's Java, then each other one installed, put first on
    the PATH; says which is not there."""
    found = [dict(os.environ)]
    for home in OTHER_JAVAS:
        if os.access(os.path.join(home, "bin", "java"), os.X_OK):
            found.append(dict(os.environ, PATH=os.path.join(home, "bin") + os.pathsep
                              + os.environ.get("PATH", "")))
        else:
            print(f"  {section}: no {home}, measured on the PATH's Java only")
    return [(java_version(env), env) for env in found]


def figures(output):
    """Each key's values in the order the driver printed them."""
    values = {}
    for line in output.split():
        key, value = line.split("=")
        values.setdefault(key, []).append(float(value))
    return values


def keep_runs(build, section, values):
    """Writes every value to build/bench/last-run-SECTION.txt and says where."""
    raw = os.path.join(build, "bench", f"last-run-{section}.txt")
    with open(raw, "w") as out:
        for key, numbers in sorted(values.items()):
            out.write(f"{key}: {' '.join(f'{v:.2f}' for v in numbers)}\n")
    print(f"  every run: {raw}")


def run_alone(run, runs):
    """A section started by itself: --build and --runs; exit status 1 when a target is missed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=runs)
    args = parser.parse_args()
    sys.exit(1 if run(args.build, args.runs) else 0)
