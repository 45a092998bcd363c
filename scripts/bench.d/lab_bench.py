#!/usr/bin/env python3
"""A lab server's load, run by hand (not part of scripts/bench): N pupils' editors under one
Xvfb, each a bench/Footprint.cpp session of its own HOME and IDE folder on one JDK, started
STAGGER seconds apart so that about one types at a time, each idle until the last one is
through. Samples once a second the PSS and resident size summed over all the sessions'
processes, and the CPU time they and the X server used; prints the peak and the figures at the end.

Usage: lab_bench.py BUILD [--pupils 30] [--stagger 8] [--jdk /usr/lib/jvm/...]"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402
import footprint_bench  # noqa: E402

EDITS, STEPS, TAIL_S = 5, 20, 30


def tree(roots):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    text = f.read()
            except OSError:
                continue
            parent = int(text[text.rindex(")") + 2:].split()[1])
            children.setdefault(parent, []).append(int(entry))
    all_pids = list(roots)
    for pid in all_pids:
        all_pids.extend(children.get(pid, []))
    return all_pids


def field_kb(path, name):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(name):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--pupils", type=int, default=30)
    parser.add_argument("--stagger", type=float, default=8.0)
    parser.add_argument("--jdk", default="/usr/lib/jvm/java-17-openjdk-amd64")
    args = parser.parse_args()
    driver = os.path.join(args.build, "bench", "ombrel-footprint")
    work = tempfile.mkdtemp(prefix="ombrel-lab-")
    server, display = bench.start_xvfb()
    sessions = []
    peak = (0.0, 0.0, 0)
    samples = []
    started = time.monotonic()
    try:
        for i in range(args.pupils):
            pupil = os.path.join(work, f"pupil{i:02}")
            ide, task, home = (os.path.join(pupil, d) for d in ("ide", "task", "home"))
            os.makedirs(ide)
            os.makedirs(home)
            for jar in ("ombrel-checker.jar", "ombrel-stepper.jar"):
                shutil.copy2(os.path.join(args.build, "dist", jar), ide)
            with open(os.path.join(ide, "jdk.ini"), "w") as f:
                f.write(args.jdk + "\n")
            footprint_bench.make_task(task)
            env = bench.clean_environment(display, home)
            # One cache for all, as a lab's image would carry it made once.
            env["XDG_CACHE_HOME"] = os.path.join(work, "cache")
            idle = int((args.pupils - 1 - i) * args.stagger + TAIL_S)
            sessions.append(subprocess.Popen(
                [driver, ide, task, str(EDITS), str(STEPS), str(idle)], env=env,
                stdout=subprocess.DEVNULL, stderr=open(os.path.join(pupil, "err"), "w")))
            end = time.monotonic() + args.stagger
            while time.monotonic() < end:
                time.sleep(1)
                peak = max(peak, sample(sessions, samples, started))
        while any(s.poll() is None for s in sessions):
            time.sleep(1)
            peak = max(peak, sample(sessions, samples, started))
    finally:
        for s in sessions:
            if s.poll() is None:
                s.kill()
        server.terminate()
        server.wait()
    failed = [i for i, s in enumerate(sessions) if s.returncode != 0]
    # Every session and what it started, reaped by the drivers, and the X server.
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_s = usage.ru_utime + usage.ru_stime
    wall = time.monotonic() - started
    print(f"{args.pupils} pupils on {args.jdk}, started {args.stagger} s apart; {wall:.0f} s")
    print(f"  peak: PSS {peak[0]:.0f} MB, resident {peak[1]:.0f} MB, {peak[2]} processes")
    # The last moment every session was still there, all of them idle by then.
    last = [s for s in samples if s[4] == args.pupils][-1]
    print(f"  all sessions idle, {last[0]:.0f} s in: PSS {last[1]:.0f} MB, resident "
          f"{last[2]:.0f} MB, {last[3]} processes")
    print(f"  CPU: {cpu_s:.0f} s of CPU time in {wall:.0f} s, {cpu_s / wall:.2f} cores on "
          f"average")
    print(f"  failed sessions: {failed or 'none'} (stderr in {work}/pupilNN/err)")
    if not failed:
        shutil.rmtree(work, ignore_errors=True)


def sample(sessions, samples, started):
    alive = [s.pid for s in sessions if s.poll() is None]
    pids = tree(alive)
    pss = sum(field_kb(f"/proc/{p}/smaps_rollup", "Pss:") for p in pids) / 1024
    rss = sum(field_kb(f"/proc/{p}/status", "VmRSS:") for p in pids) / 1024
    samples.append((time.monotonic() - started, pss, rss, len(pids), len(alive)))
    return (pss, rss, len(pids))


if __name__ == "__main__":
    main()
