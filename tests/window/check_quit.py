#!/usr/bin/env python3
"""Ctrl-C (SIGINT) and SIGTERM end `garage play` and `garage run --window` at once,
with status 0, as closing the window does. Runs on SDL's dummy drivers.

  check_quit.py GARAGE
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

# Generous, so that a loaded machine does not fail it; the point is that the game
# ends at all (it used to run on), and the time it took is printed.
PATIENCE = 5.0
STARTUP = 60.0


def catches(process, sig):
    """Waits until the process catches the signal, as SDL's video set-up makes it do: a
    signal sent sooner would end it by the default action, which is not the game's doing.
    False if it ends first or takes longer than a start ever should."""
    deadline = time.monotonic() + STARTUP
    while process.poll() is None and time.monotonic() < deadline:
        try:
            with open(f"/proc/{process.pid}/status") as status:
                caught = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
        except FileNotFoundError:  # it has just ended
            continue
        if caught >> (sig - 1) & 1:
            return True
        time.sleep(0.01)
    return False


def ends_on(garage, arguments, sig, script_dir):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    process = subprocess.Popen([garage] + arguments, cwd=script_dir, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    if not catches(process, sig):
        if process.poll() is not None:
            return f"ended by itself with {process.returncode}: {process.stderr.read()}"
        process.kill()
        process.wait()
        return f"never came to catch {sig.name}"
    sent = time.monotonic()
    process.send_signal(sig)
    try:
        status = process.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return f"still running {PATIENCE} s after {sig.name}"
    took = time.monotonic() - sent
    print(f"{' '.join(arguments[:2])}: {sig.name} ended it in {took:.3f} s with status {status}")
    return None if status == 0 else f"status {status} after {sig.name}"


def main():
    garage = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "long.garage")
        with open(script, "w") as out:
            out.write("start\nseconds 600\n")
        for arguments in (["play"], ["run", "--window", script]):
            for sig in (signal.SIGINT, signal.SIGTERM):
                problem = ends_on(garage, arguments, sig, folder)
                if problem:
                    failures.append(f"garage {' '.join(arguments[:2])}: {problem}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
