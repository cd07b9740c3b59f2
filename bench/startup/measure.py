#!/usr/bin/env python3
"""Start-up and memory beside a bare SDL window, in one run under one X server.

For each scene asked for, the game and the bare window are started in turn,
ROUNDS times each: the time from starting the process to its first presented
frame (both print the steady clock at that moment), and the peak resident
memory of the process. Then one window tours all nine scenes for the peak
memory of play. Prints a table; exits 1 when a program fails.

  bench/startup/measure.py BUILD_DIR [--rounds N] [--scenes NAME ...] [--size WxH]

BUILD_DIR is a Release build with -DFARM_BENCH=ON (it holds farmplay, bench/bare_window
and the prepared pictures). With no DISPLAY a private Xvfb is started.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

FIRST_FRAME = "first frame presented at "


def start_xvfb(width, height):
    if os.environ.get("DISPLAY"):
        return None
    if not shutil.which("Xvfb"):
        sys.exit("measure.py: no DISPLAY and no Xvfb (apt-get install xvfb)")
    for number in range(90, 120):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            break
    server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            break
        time.sleep(0.05)
    os.environ["DISPLAY"] = f":{number}"
    return server


def run(command):
    """Seconds from starting `command` to its first presented frame."""
    began = time.monotonic()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=120)
    if result.returncode != 0:
        sys.exit(f"measure.py: {' '.join(command)} exited {result.returncode}")
    for line in result.stdout.splitlines():
        if line.startswith(FIRST_FRAME):
            return float(line[len(FIRST_FRAME):]) - began
    sys.exit(f"measure.py: {' '.join(command)} did not say when its first frame showed")


def peak_mb(command):
    """Runs `command` once more under /usr/bin/time for its peak resident memory."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, timeout=300)
    if result.returncode != 0:
        sys.exit(f"measure.py: {' '.join(command)} exited {result.returncode}")
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--scenes", nargs="+", default=["MAINSCENE", "CowScene"])
    parser.add_argument("--size", default="1920x1080")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    farmplay = os.path.join(args.build, "farmplay")
    bare = os.path.join(args.build, "bench", "bare_window")
    for program in (farmplay, bare):
        if not os.access(program, os.X_OK):
            sys.exit(f"measure.py: no {program}; build with -DFARM_BENCH=ON")

    server = start_xvfb(width, height)
    os.environ.setdefault("SDL_VIDEODRIVER", "x11")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    try:
        bare_cmd = [bare, str(width), str(height)]
        rows = []
        for scene in args.scenes:
            game_cmd = [farmplay, "--scene", scene, "--window", args.size, "--frames", "1", "--time-first-frame"]
            bare_times, game_times = [], []
            run(bare_cmd), run(game_cmd)  # warm the page cache for both
            for _ in range(args.rounds):  # side by side, so both see the same machine
                bare_times.append(run(bare_cmd))
                game_times.append(run(game_cmd))
            rows.append((scene, statistics.median(bare_times), statistics.median(game_times),
                         peak_mb(bare_cmd), peak_mb(game_cmd)))
        tour_mb = peak_mb([farmplay, "--window", args.size, "--tour", "30"])
    finally:
        if server:
            server.terminate()

    print(f"start to first presented frame, {args.size}, median of {args.rounds} (ms) and peak memory (MB)")
    print(f"{'scene':<16}{'bare ms':>9}{'game ms':>9}{'ratio':>7}{'bare MB':>9}{'game MB':>9}{'extra MB':>10}")
    for scene, b, g, bm, gm in rows:
        print(f"{scene:<16}{b * 1000:>9.0f}{g * 1000:>9.0f}{g / b:>7.2f}{bm:>9.0f}{gm:>9.0f}{gm - bm:>10.0f}")
    bare_mb = rows[0][3]
    print(f"tour of all nine scenes: peak {tour_mb:.0f} MB, {tour_mb - bare_mb:+.0f} MB over the bare window")


if __name__ == "__main__":
    main()
