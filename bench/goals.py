#!/usr/bin/env python3
"""The program's searches as a person runs them, each against the tool they would reach for
instead, with the goal each is held to and whether it is met.

Every row times whole commands: `quarrix --device DIR --script FILE` (start, one search, the
end) against the peer as Debian installs it, on the same generated data. Five runs of each in
turn after a warm-up; the figure is the median of the pairwise ratios (quarrix / peer), which
holds when the machine's speed drifts, with the load average beside it. The cold-cache rows
drop the page cache (as root) before every run of either command.

    bench/goals.py [--runs N] [--quick] [--rows WORD,...] [--large]

--quick: smaller data and three runs, for a first look (the goals are for the full size).
--rows: only the rows whose name holds one of the words (file, email, appointment, start,
cold). --large: also the rows at 100 000 messages and 1 000 000 files.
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
BUILD = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build", "release"))
QUARRIX = os.path.join(BUILD, "device", "quarrix")
MINIMAL = os.path.join(BUILD, "bench", "start", "qt-minimal-window")
DROP_CACHES = "/proc/sys/vm/drop_caches"

# Control ids of the main window and the email options (resources/resource_ids.h).
TYPE_LIST, QUERY, GO, BODY_BOX, DONE = 1062, 1041, 40013, 1054, 40020
FILE_NAME, APPOINTMENT, EMAIL = 1, 3, 6


def generate(path, command):
    if not os.path.isdir(path):
        print(f"  generating {os.path.relpath(path, ROOT)} ...", flush=True)
        subprocess.run(command, check=True)
    return path


def file_tree(files, folders):
    path = os.path.join(DATA, f"tree-{files}-{folders}")
    return generate(path, [sys.executable, os.path.join(HERE, "make_tree.py"), path, str(files), str(folders)])


def mail_folder(messages):
    """Two stores of half the messages each, four kinds of message in quarters (plain,
    quoted-printable, multipart with a base64 text part and an attachment, alternative)."""
    path = os.path.join(DATA, f"mail2-quarters-{messages}")
    if not os.path.isdir(path):
        print(f"  generating {os.path.relpath(path, ROOT)} ...", flush=True)
        for store, seed in (("Home", "11"), ("Work", "12")):
            subprocess.run([sys.executable, os.path.join(HERE, "mail", "make_real_maildir.py"), path + ".part",
                            str(messages // 2), "--shape", "quarters", "--store", store, "--seed", seed], check=True)
        os.rename(path + ".part", path)
    return path


def pim_device(items):
    path = os.path.join(DATA, f"pim-{items}")
    return generate(path, [sys.executable, os.path.join(HERE, "pim", "make_device.py"), path, str(items)])


def device(name, **subfolders):
    """A device folder whose subfolders are links to the generated data."""
    path = os.path.join(DATA, "devices", name)
    os.makedirs(path, exist_ok=True)
    for subfolder, target in subfolders.items():
        link = os.path.join(path, subfolder)
        if os.path.islink(link) and os.readlink(link) == target:
            continue
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(target, link)
    return path


def script(name, lines):
    path = os.path.join(DATA, "scripts", name + ".script")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("".join(line + "\n" for line in lines))
    return path


def search_script(name, item_type, query, body=False):
    lines = [f"select {TYPE_LIST} {item_type}"]
    if body:
        lines += ["menu 0", f"tap {BODY_BOX}", f"command {DONE}"]
    lines += [f"type {QUERY} {query}", f"command {GO}"]
    return script(name, lines)


def khal_config(pim):
    conf = os.path.join(pim, "conf", "khal.conf")
    os.makedirs(os.path.dirname(conf), exist_ok=True)
    with open(conf, "w") as out:
        out.write(f"[calendars]\n[[bench]]\npath = {pim}/calendar\n[sqlite]\npath = {pim}/khal.db\n"
                  "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                  "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n")
    return conf


def can_drop_caches():
    try:
        with open(DROP_CACHES, "w") as out:
            out.write("1\n")
        return True
    except OSError:
        return False


def drop_caches():
    os.sync()
    with open(DROP_CACHES, "w") as out:
        out.write("3\n")


def run_once(command, cold):
    if cold:
        drop_caches()
    start = time.perf_counter()
    status = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    if status not in (0, 1):  # grep says 1 for "nothing found"
        sys.exit(f"failed ({status}): {' '.join(command)}")
    return elapsed


def load():
    with open("/proc/loadavg") as average:
        return float(average.read().split()[0])


def measure(ours, theirs, runs, cold):
    """The two commands in turn after a warm-up of each: both medians, the median of the
    pairwise ratios, and the load averages seen."""
    run_once(ours, cold)
    run_once(theirs, cold)
    a_times, b_times, ratios, loads = [], [], [], [load()]
    for _ in range(runs):
        a = run_once(ours, cold)
        b = run_once(theirs, cold)
        a_times.append(a)
        b_times.append(b)
        ratios.append(a / b)
        loads.append(load())
    return statistics.median(a_times), statistics.median(b_times), statistics.median(ratios), min(loads), max(loads)


def peak_kib(command):
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--rows", default="")
    args = parser.parse_args()
    runs = 3 if args.quick else args.runs
    files, folders, messages, items = (20000, 2000, 2000, 1000) if args.quick else (200000, 20000, 20000, 10000)
    wanted = [word for word in args.rows.lower().split(",") if word]
    fd = shutil.which("fdfind") or shutil.which("fd")

    rows = []  # (name, ours, theirs, peer name, goal, cold)
    memory = []  # (name, command, items)

    def add(name, ours, theirs, peer, goal, cold=False):
        if not wanted or any(word in name.lower() for word in wanted):
            rows.append((name, ours, theirs, peer, goal, cold))

    def email_rows(count, suffix="", with_cold=True):
        stores = mail_folder(count)
        dev = device(f"mail-{count}", mail=stores)
        grep = ["grep", "-rliF", "zanzibar", stores]
        off = [QUARRIX, "--device", dev, "--script", search_script("email-off", EMAIL, "zanzibar")]
        on = [QUARRIX, "--device", dev, "--script", search_script("email-on", EMAIL, "zanzibar", body=True)]
        add(f"Email, body option off{suffix}", off, grep, "grep -rliF", 0.45)
        add(f"Email, body option on{suffix}", on, grep, "grep -rliF", 0.6)
        if with_cold:
            add(f"Email, body option on, cold cache{suffix}", on, grep, "grep -rliF, cold", 0.5, cold=True)
        memory.append((f"Email, body option on{suffix}", on, count))

    def file_rows(count, folder_count, suffix="", with_cold=True):
        tree = file_tree(count, folder_count)
        dev = device(f"files-{count}", files=tree)
        ours = [QUARRIX, "--device", dev, "--script", search_script("file-name", FILE_NAME, "zebra")]
        add(f"File Name{suffix}", ours, ["find", tree, "-iname", "*zebra*"], "find -iname", 0.35)
        if fd:
            fd_command = [fd, "-u", "-i", "-F", "-t", "f", "zebra", tree]
            add(f"File Name{suffix}", ours, fd_command, "fdfind (both cores)", 0.5)
            if with_cold:
                add(f"File Name, cold cache{suffix}", ours, fd_command, "fdfind, cold", 0.8, cold=True)
        memory.append((f"File Name{suffix}", ours, count))
        return dev

    email_rows(messages)
    pim = pim_device(items)
    calendar_device = device(f"calendar-{items}", calendar=os.path.join(pim, "calendar"))
    conf = khal_config(pim)
    khal = ["khal", "-c", conf, "search", "zanzibar"]
    if not os.path.exists(os.path.join(pim, "khal.db")):
        subprocess.run(khal, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # khal builds its index
    add("Appointment", [QUARRIX, "--device", calendar_device, "--script",
                        search_script("appointment", APPOINTMENT, "zanzibar")], khal, "khal search (indexed)", 0.7)
    files_device = file_rows(files, folders)
    add("Start and quit", [QUARRIX, "--device", files_device, "--script", script("dump", ["dump"])], [MINIMAL],
        "minimal Qt window", 1.1)
    if args.large and not args.quick:
        email_rows(100000, " (100 000 messages)", with_cold=False)
        file_rows(1000000, 100000, " (1 000 000 files)", with_cold=False)

    cold_allowed = can_drop_caches()
    print(f"{'search':<44} {'peer':<22} {'quarrix':>8} {'peer':>8} {'ratio':>6}  {'goal':>7}  {'met':<4} load")
    for name, ours, theirs, peer, goal, cold in rows:
        if cold and not cold_allowed:
            print(f"{name:<44} {peer:<22} skipped: the page cache can be dropped only as root")
            continue
        a, b, ratio, low, high = measure(ours, theirs, runs, cold)
        met = "yes" if ratio <= goal else "NO"
        print(f"{name:<44} {peer:<22} {a:7.3f}s {b:7.3f}s {ratio:6.2f}  <= {goal:<4} {met:<4} {low:.1f}-{high:.1f}",
              flush=True)

    # Memory: what a search holds over the program's start, per message or file.
    if not wanted or "memory" in wanted:
        start_kib = peak_kib([QUARRIX, "--device", files_device, "--script", script("dump", ["dump"])])
        for name, command, count in memory:
            over = (peak_kib(command) - start_kib) * 1024 / count
            print(f"{'Memory, ' + name:<44} {'over the start':<22} {over:7.0f} bytes an item  "
                  f"<= 100  {'yes' if over <= 100 else 'NO'}")


if __name__ == "__main__":
    main()
