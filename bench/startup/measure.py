#!/usr/bin/env python3
"""Start-up and memory beside a bare SDL window and a raw Xlib one, in one run under one X server.

For each scene asked for, the game, the bare SDL window (on its default renderer and on the
software one) and a raw Xlib window that puts one image (the floor) are started in turn,
ROUNDS times each: the time from starting the process to its first presented frame (all print
the steady clock at that moment), its median and its worst, the ratio to the bare software
window in the median and in the worst round (each round's two runs side by side), and the peak
resident memory of the process. Then one window tours all nine scenes for the peak
memory of play. Prints a table; exits 1 when a program fails.

The bare software window runs a second time at the end of each round, as the measure's own
floor: two identical programs, and the ratio the same machine gives between them. Each program
is also set beside the bare software window's median and worst run. The programs start one
right after another, as a child's taps would not: the X server is still closing the last
window while the next program starts, and whatever the next does before it opens the display
is hidden. --settle waits that long before each start, so each program meets an idle server.

  bench/startup/measure.py BUILD_DIR [--rounds N] [--scenes NAME ...] [--size WxH] [--renderers auto gpu software]
                           [--baseline OTHER_BUILD_DIR] [--settle SECONDS]

BUILD_DIR is a Release build with -DFARM_BENCH=ON (it holds farmplay, bench/bare_window,
bench/xlib_window where Xlib's headers were found, and the prepared pictures). With no DISPLAY a private Xvfb is started.
--baseline runs another build's game in each round too (say, main's beside a change), on the same renderers.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

# The bare software window again at the end of each round: the measure's floor.
AGAIN = "bare window, software, again"
FIRST_FRAME = re.compile(r"first frame presented ([0-9.]+) ms after the start \(steady clock ([0-9.]+) s\)")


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


def run(command, env=None):
    """Seconds from starting `command` to its first presented frame."""
    began = time.monotonic()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=120,
                            env={**os.environ, **(env or {})})
    if result.returncode != 0:
        sys.exit(f"measure.py: {' '.join(command)} exited {result.returncode}")
    for line in result.stdout.splitlines():
        if match := FIRST_FRAME.match(line):
            return float(match.group(2)) - began
    sys.exit(f"measure.py: {' '.join(command)} did not say when its first frame showed")


def peak_mb(command, env=None):
    """Runs `command` once more under /usr/bin/time for its peak resident memory."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=300, env={**os.environ, **(env or {})})
    if result.returncode != 0:
        sys.exit(f"measure.py: {' '.join(command)} exited {result.returncode}")
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--scenes", nargs="+", default=["MAINSCENE", "CowScene"])
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--renderers", nargs="+", default=["auto", "gpu"])
    parser.add_argument("--baseline", help="another build whose game runs beside this one's")
    parser.add_argument("--settle", type=float, default=0.0, help="seconds to wait before each start")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    farmplay = os.path.join(args.build, "farmplay")
    bare = os.path.join(args.build, "bench", "bare_window")
    baseline = os.path.join(args.baseline, "farmplay") if args.baseline else None
    for program in (farmplay, bare) + ((baseline,) if baseline else ()):
        if not os.access(program, os.X_OK):
            sys.exit(f"measure.py: no {program}; build with -DFARM_BENCH=ON")

    server = start_xvfb(width, height)
    os.environ.setdefault("SDL_VIDEODRIVER", "x11")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    # The bare window as SDL opens it by default (OpenGL), and on SDL's software
    # renderer, which the game picks where there is no GPU (--renderer auto).
    bares = [("bare window, default renderer", {}),
             ("bare window, software renderer", {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"})]
    games = [("game, --renderer " + r, farmplay, r) for r in args.renderers]
    if baseline:
        games += [("baseline, --renderer " + r, baseline, r) for r in args.renderers]
    xlib = os.path.join(args.build, "bench", "xlib_window")
    floors = [("raw Xlib window", [xlib, str(width), str(height)], {})] if os.access(xlib, os.X_OK) else []
    try:
        bare_cmd = [bare, str(width), str(height)]
        rows = []
        beside = []
        for scene in args.scenes:
            commands = floors + [(name, bare_cmd, env) for name, env in bares] + [
                (name, [game, "--scene", scene, "--window", args.size, "--frames", "1", "--time-first-frame",
                        "--renderer", r], {}) for name, game, r in games] + [(AGAIN, bare_cmd, bares[1][1])]
            for _, command, env in commands:
                run(command, env)  # warm the page cache
            times = {name: [] for name, _, _ in commands}
            for _ in range(args.rounds):  # side by side, so all see the same machine
                for name, command, env in commands:
                    time.sleep(args.settle)
                    times[name].append(run(command, env))
            software = times[bares[1][0]]
            for name, command, env in commands:
                ratios = [t / b for t, b in zip(times[name], software)]
                rows.append((scene, name, statistics.median(times[name]), peak_mb(command, env), max(times[name]),
                             statistics.median(times[name]) / statistics.median(software), max(ratios)))
                beside.append((scene, name, max(times[name]) / statistics.median(software),
                               max(times[name]) / max(software), min(ratios), statistics.median(ratios)))
        tours = [(name, peak_mb([game, "--window", args.size, "--tour", "30", "--renderer", r]))
                 for name, game, r in games]
    finally:
        if server:
            server.terminate()

    print(f"start to first presented frame at {args.size}: median and worst of {args.rounds} runs, the ratio to the "
          "bare software window in the median and in the worst round, and peak resident memory")
    print(f"{'scene':<16}{'program':<34}{'ms':>7}{'worst':>7}{'x sw':>7}{'worst':>7}{'MB':>7}{'+MB':>7}")
    for scene in args.scenes:
        base = next(r for r in rows if r[0] == scene and r[1] == bares[0][0])
        for s_, name, t, mb, worst, ratio, worst_ratio in (r for r in rows if r[0] == scene):
            print(f"{s_:<16}{name:<34}{t * 1000:>7.0f}{worst * 1000:>7.0f}{ratio:>7.2f}{worst_ratio:>7.2f}"
                  f"{mb:>7.0f}{mb - base[3]:>+7.0f}")
    print(f"each program's worst run beside the bare software window's median and its worst, and its per-round "
          f"ratio to it: least and median (the worst is above){' after ' + str(args.settle) + ' s of rest each' if args.settle else ''}")
    print(f"{'scene':<16}{'program':<34}{'/med':>7}{'/worst':>7}{'least':>7}{'median':>7}")
    for s_, name, over_median, over_worst, least, median in beside:
        print(f"{s_:<16}{name:<34}{over_median:>7.2f}{over_worst:>7.2f}{least:>7.2f}{median:>7.2f}")
    bare_mb = next(r for r in rows if r[1] == bares[0][0])[3]
    for name, mb in tours:
        print(f"tour of all nine scenes, {name}: peak {mb:.0f} MB, {mb - bare_mb:+.0f} MB over the bare default window")


if __name__ == "__main__":
    main()
