#!/usr/bin/env python3
"""Times Quarrix's searches against the tools a user would reach for instead, on the same
generated data with a warm cache, and prints a table of medians, ratios and peak memory.

    bench/run [--runs N] [--files N] [--folders N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA = os.path.join(HERE, "data")
SEARCH = os.environ.get("QUARRIX_SEARCH", os.path.join(ROOT, "build", "release", "bench", "quarrix-search"))


MEMORY = os.path.join(DATA, "peak-memory")


def run_once(command):
    """Wall seconds and peak resident memory (KiB) of one run; output is discarded. GNU time
    reads the memory after exec, where the rusage of our own child would still count the
    Python process it was forked from."""
    start = time.perf_counter()
    status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", MEMORY, *command],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    if status not in (0, 1):  # grep and rg say 1 for "nothing found"
        sys.exit(f"failed: {' '.join(command)}")
    with open(MEMORY) as memory:
        return elapsed, int(memory.read().split()[-1])


def measure(ours, theirs, runs):
    """Runs the two commands in turn after one warm-up each; returns both medians and the
    median of the pairwise ratios, which holds when the machine's speed drifts."""
    for command in (ours, theirs):
        run_once(command)
    a_times, b_times, ratios, a_mem, b_mem = [], [], [], [], []
    for _ in range(runs):
        a, am = run_once(ours)
        b, bm = run_once(theirs)
        a_times.append(a)
        b_times.append(b)
        ratios.append(a / b)
        a_mem.append(am)
        b_mem.append(bm)
    return statistics.median(a_times), statistics.median(b_times), statistics.median(ratios), max(a_mem), max(b_mem)


def count(command):
    out = subprocess.run(command, capture_output=True, text=True).stdout
    return out.strip() if command[0] == SEARCH else str(len(out.splitlines()))


def file_pairs(tree):
    fd = shutil.which("fdfind") or shutil.which("fd")
    pairs = [
        ("File Name 'zebra'", [SEARCH, "files", "zebra", tree], ["find", tree, "-iname", "*zebra*"]),
    ]
    if fd:
        pairs.append(("File Name 'zebra'", [SEARCH, "files", "zebra", tree],
                      [fd, "-u", "-i", "-F", "-t", "f", "-j", "1", "zebra", tree]))
        pairs.append(("File Name 'zebra' (fd on all cores)", [SEARCH, "files", "zebra", tree],
                      [fd, "-u", "-i", "-F", "-t", "f", "zebra", tree]))
    pairs += [
        ("Help 'Wireless'", [SEARCH, "help", "Wireless", tree],
         ["rg", "-l", "-F", "-uu", "-j", "1", "-g", "*.htm", "Wireless", tree]),
        ("Help 'Wireless' (rg on all cores)", [SEARCH, "help", "Wireless", tree],
         ["rg", "-l", "-F", "-uu", "-g", "*.htm", "Wireless", tree]),
        ("Help 'Wireless'", [SEARCH, "help", "Wireless", tree],
         ["grep", "-rlF", "--include=*.htm", "Wireless", tree]),
    ]
    return pairs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--files", type=int, default=200_000)
    parser.add_argument("--folders", type=int, default=20_000)
    args = parser.parse_args()

    tree = os.path.join(DATA, f"tree-{args.files}-{args.folders}")
    if not os.path.isdir(tree):
        print(f"generating {args.files} files in {args.folders} folders under {tree} ...", flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, "make_tree.py"), tree, str(args.files), str(args.folders)],
                       check=True)

    print(f"{'search':40} {'quarrix':>9} {'peer':>9} {'ratio':>6} {'q KiB':>8} {'p KiB':>8}  peer (hits: quarrix/peer)")
    for name, ours, theirs in file_pairs(tree):
        a, b, ratio, am, bm = measure(ours, theirs, args.runs)
        print(f"{name:40} {a:9.3f} {b:9.3f} {ratio:6.2f} {am:8d} {bm:8d}  "
              f"{os.path.basename(theirs[0])} ({count(ours)}/{count(theirs)})", flush=True)


if __name__ == "__main__":
    main()
