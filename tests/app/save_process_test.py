#!/usr/bin/env python3
"""Saves as the real program makes them: the data-folder lock, the quit signals, a store that cannot be
written, and SIGKILL at random moments (inside saves too).

Usage: tests/app/save_process_test.py PROGRAM [--kills N]   (NW_CRASH_KILLS also sets N; default 50)
Exit 1 names every failed check.
"""

import argparse
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

FOREVER = "100000000"  # game seconds: runs until it is told to stop
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def environment():
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "dummy")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def start(program, folder, seconds=FOREVER, stderr=None, preexec=None):
    return subprocess.Popen([program, "--headless", "--data-dir", str(folder), "--seconds", seconds],
                            stdout=subprocess.PIPE, stderr=stderr or subprocess.PIPE, text=True,
                            env=environment(), preexec_fn=preexec)


def read_store(folder):
    """The store's keys and values, read without changing it."""
    file = Path(folder) / "save.db"
    if not file.exists():
        return {}
    db = sqlite3.connect(f"file:{file}?mode=ro", uri=True)
    try:
        check(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", f"{file} passes its integrity check")
        return dict(db.execute("SELECT key, value FROM kv"))
    finally:
        db.close()


def saved_record(folder):
    text = read_store(folder).get("Save_Data")
    return json.loads(text) if text is not None else None


def wait_for_line(path, pattern, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if Path(path).exists() and re.search(pattern, Path(path).read_text(errors="replace")):
            return True
        time.sleep(0.02)
    return False


def wait_for_save(folder, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            if saved_record(folder) is not None:
                return True
        except sqlite3.Error:
            pass
        time.sleep(0.02)
    return False


def reported_coins(report):
    match = re.search(r"^SilverCoin: (\S+)$", report, re.M)
    return float(match.group(1)) if match else None


def lock_test(program, root):
    folder = root / "lock"
    first = start(program, folder)
    check(wait_for_save(folder), "the first instance saves")
    second = subprocess.run([program, "--headless", "--data-dir", str(folder), "--seconds", "1"],
                            capture_output=True, text=True, env=environment())
    check(second.returncode == 1, f"a second instance exits 1 (got {second.returncode})")
    check(second.stderr.strip() == f"Nilework is already running with this data folder (pid {first.pid})",
          f"a second instance names the first one's pid (said {second.stderr.strip()!r})")
    first.kill()
    first.wait()
    third = subprocess.run([program, "--headless", "--data-dir", str(folder), "--seconds", "60"],
                           capture_output=True, text=True, env=environment())
    check(third.returncode == 0, "the lock of a killed instance does not block the next one")


def signal_test(program, root):
    for sig in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM):
        folder = root / f"signal-{sig.name}"
        game = start(program, folder)
        check(wait_for_save(folder), f"{sig.name}: the game saves before the signal")
        game.send_signal(sig)
        out, err = game.communicate(timeout=30)
        check(game.returncode == 0, f"{sig.name}: exits 0 (got {game.returncode}: {err[-300:]})")
        check(f"Received {sig.name}: saving and quitting" in err, f"{sig.name}: says it saves")
        record = saved_record(folder)
        check(record is not None and record["silverCoins"] == reported_coins(out),
              f"{sig.name}: the saved balance is the one at the signal")


def window_signal_test(program, root):
    """The window quits on a signal as it does headless (an invisible window: SDL's offscreen driver)."""
    folder = root / "window"
    errors = root / "window.err"
    env = environment()
    env["SDL_VIDEODRIVER"] = "offscreen"
    with open(errors, "w") as sink:
        game = subprocess.Popen([program, "--data-dir", str(folder)], stdout=subprocess.DEVNULL, stderr=sink,
                                env=env)
        check(wait_for_line(errors, r"Window opened"), "window: it opens")
        game.send_signal(signal.SIGHUP)
        game.wait(timeout=30)
    err = errors.read_text()
    check(game.returncode == 0, f"window: SIGHUP exits 0 (got {game.returncode}: {err[-300:]})")
    check("Received SIGHUP: saving and quitting" in err, "window: SIGHUP says it saves")
    check(saved_record(folder) is not None, "window: SIGHUP saves")


def flush_failure_test(program, root):
    folder = root / "full"
    folder.mkdir()
    errors = folder.parent / "full.err"

    def small_files():
        import resource
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead of killing
        hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
        resource.setrlimit(resource.RLIMIT_FSIZE, (40 * 1024, hard))

    with open(errors, "w") as sink:
        game = start(program, folder, stderr=sink, preexec=small_files)
        check(wait_for_line(errors, r"The game could not be saved \(.+\); trying again in 1 s"),
              "a failed save says so and retries")
        check(wait_for_line(errors, r"trying again in 4 s"), "the retries back off")
        before = saved_record(folder)
        subprocess.run(["prlimit", "--pid", str(game.pid), "--fsize=unlimited:"], check=True)
        check(wait_for_line(errors, r"The game is saved again"), "a retry saves once there is room")
        game.send_signal(signal.SIGTERM)
        out, _ = game.communicate(timeout=30)
    check(game.returncode == 0, f"exits 0 once saving works again (got {game.returncode})")
    record = saved_record(folder)
    check(record is not None and record["silverCoins"] == reported_coins(out), "nothing is lost")
    check(before is None or record["totalMoneyEarned"] >= before["totalMoneyEarned"], "the save moved forward")

    # Still failing at quit: one more try, then a non-zero exit with the reason.
    folder = root / "full-at-quit"
    folder.mkdir()
    with open(errors, "w") as sink:
        game = start(program, folder, stderr=sink, preexec=small_files)
        check(wait_for_line(errors, r"trying again in 2 s"), "saves fail in a small file")
        game.send_signal(signal.SIGTERM)
        game.communicate(timeout=30)
    check(game.returncode == 1, f"a failing store at quit exits 1 (got {game.returncode})")
    check("Nilework could not save the game:" in Path(errors).read_text(), "and says why")


def crash_test(program, root, kills):
    folder = root / "crash"
    rng = random.Random(int(os.environ.get("NW_CRASH_SEED", "1")))
    earned = 0.0
    saves = 0
    for kill in range(kills):
        game = start(program, folder)
        time.sleep(rng.uniform(0.02, 0.15))
        game.kill()
        game.wait()
        try:
            store = read_store(folder)
        except sqlite3.Error as error:
            check(False, f"kill {kill}: the store reads ({error})")
            continue
        check(not any(key.startswith("Save_Data_Unreadable_") for key in store), f"kill {kill}: no backup")
        check(not any(folder.glob("save.db.corrupt-*")), f"kill {kill}: the store was never moved aside")
        if "Save_Data" not in store:
            check(saves == 0, f"kill {kill}: the save is still there")
            continue
        record = json.loads(store["Save_Data"])
        check(record["totalMoneyEarned"] >= earned,
              f"kill {kill}: no progress lost ({record['totalMoneyEarned']} after {earned})")
        earned = record["totalMoneyEarned"]
        saves += 1
    check(saves > kills // 2, f"most runs saved before their kill ({saves} of {kills})")
    print(f"crash test: {kills} kills, {saves} with a save, {earned:.0f} SilverCoin earned in all", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--kills", type=int, default=int(os.environ.get("NW_CRASH_KILLS", "50")))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="nw-save-") as temp:
        root = Path(temp)
        began = time.monotonic()
        lock_test(args.program, root)
        signal_test(args.program, root)
        window_signal_test(args.program, root)
        flush_failure_test(args.program, root)
        crash_test(args.program, root, args.kills)
        print(f"save process tests: {time.monotonic() - began:.1f} s", flush=True)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
