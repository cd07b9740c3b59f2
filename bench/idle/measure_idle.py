#!/usr/bin/env python3
"""What the game costs while nobody touches it, and while a finger drags, beside bare SDL windows.

In one run under one X server, for each of the nine scenes in turn: the game is started on the
scene, left to settle, then left alone for SECONDS (CPU of the whole process per second of wall
time, and of the X server), then a scripted drag (xdotool: a press on the scene's prop, then
circles of 100 px at 60 moves a second) for SECONDS more. Beside it, the same two phases for a
bare SDL window on the software renderer that waits for events (the floor) and one that clears
and presents every frame (what redrawing a still picture costs). With --baseline, another build
of the game is measured the same way after each scene, side by side. Then the tour (--tour 30)
for the slowest frame of every scene, the scene-change frames included, and a start without a
sound device for the wait between the first frame and the second.

  bench/idle/measure_idle.py BUILD_DIR [--seconds S] [--settle S] [--scenes NAME ...]
                             [--baseline OTHER_BUILD_DIR] [--size WxH] [--rounds N] [--no-tour]

With --rounds N each scene is measured N times over, the game and the baseline taking turns to
go first (one build's figure moves by a point from run to run on a shared machine), and the
median of each is printed after the rows.

BUILD_DIR is a Release build with -DFARM_BENCH=ON. With no DISPLAY a private Xvfb is started.
Needs xdotool (apt-get install xdotool).
"""
import argparse
import glob
import os
import statistics
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
from measure import start_xvfb  # noqa: E402

# Where the drag starts, as fractions of the window from its top left: on a prop the child
# drags in each scene (its place one second after the scene starts), or, on the title and the
# selection, on the backdrop away from the buttons.
SCENES = [
    ("MAINSCENE", (0.05, 0.10)),
    ("Selection Scene", (0.05, 0.10)),
    ("CowScene", (0.083, 0.444)),      # "cow"
    ("HorseScene", (0.083, 0.444)),    # "cow", the horse
    ("SheepScene", (0.792, 0.537)),    # "sheep1"
    ("HenScene", (0.3125, 0.759)),     # the first "hen1"
    ("FishingScene", (0.546, 0.352)),  # "Fish1"
    ("PLantScene", (0.917, 0.778)),    # "Waterpot"
    ("Garden", (0.434, 0.441)),        # "character4"
]


def cpu_seconds(pid):
    """CPU of every thread of `pid` so far, from the scheduler's own nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def x_server_pid(server):
    if server:
        return server.pid
    found = subprocess.run(["pgrep", "-n", "Xvfb"], stdout=subprocess.PIPE, text=True).stdout.split()
    return int(found[0]) if found else None


def drag_command(start, width, height, seconds):
    """One xdotool call: press at `start`, move in circles for `seconds`, let go."""
    import math
    x0, y0 = int(start[0] * width), int(start[1] * height)
    steps = int(seconds * 60)
    moves = ["mousemove", str(x0), str(y0), "mousedown", "1"]
    for i in range(1, steps + 1):
        a = 2 * math.pi * i / 120.0  # a circle every two seconds
        # Downwards from a start near the top, upwards otherwise; never off the window.
        down = 1 if y0 < height / 2 else -1
        x = min(max(x0 + int(100 * math.sin(a)), 0), width - 1)
        y = min(max(y0 + down * int(100 * (1 - math.cos(a))), 0), height - 1)
        moves += ["sleep", "0.0167", "mousemove", str(x), str(y)]
    return ["xdotool"] + moves + ["mouseup", "1"]


def measure(command, drag_from, args, xserver, env=None):
    """(alone, dragging): CPU of the program and of the X server, each per second of wall time.
    A program that cannot open its window (a loaded X server refuses now and then) is tried again."""
    for attempt in range(3):
        phases = measure_once(command, drag_from, args, xserver, env, last=attempt == 2)
        if phases:
            return phases
        time.sleep(1)


def measure_once(command, drag_from, args, xserver, env, last):
    width, height = (int(v) for v in args.size.split("x"))
    errors = tempfile.TemporaryFile(mode="w+")
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors, env={**os.environ, **(env or {})})
    try:
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=False)
        time.sleep(args.settle)
        if program.poll() is not None:
            errors.seek(0)
            why = errors.read().strip().splitlines()[-1:] or [""]
            print(f"measure_idle.py: {' '.join(command)} exited {program.returncode}: {why[0]}", file=sys.stderr)
            if last:
                sys.exit(1)
            return None
        phases = []
        for phase in ("alone", "drag"):
            wall, cpu, xcpu = time.monotonic(), cpu_seconds(program.pid), cpu_seconds(xserver)
            if phase == "alone":
                time.sleep(args.seconds)
            else:
                if subprocess.run(drag_command(drag_from, width, height, args.seconds),
                                  stderr=subprocess.DEVNULL).returncode != 0:
                    sys.exit("measure_idle.py: xdotool could not drag")
            wall = time.monotonic() - wall
            phases.append(((cpu_seconds(program.pid) - cpu) / wall, (cpu_seconds(xserver) - xcpu) / wall))
        return phases
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()


def tour(farmplay, size):
    out = subprocess.run([farmplay, "--window", size, "--tour", "30"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=300).stdout
    return [line for line in out.splitlines() if line.startswith("tour: ")]


def second_frame(farmplay, size):
    """A start with no sound device: SDL finds none and gives up; the frames must not wait for it."""
    env = {k: v for k, v in os.environ.items() if k != "SDL_AUDIODRIVER"}
    out = subprocess.run([farmplay, "--window", size, "--frames", "3", "--time-first-frame"], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, timeout=60, env=env)
    return [line for line in out.stdout.splitlines() if "frame" in line] + \
        [line for line in out.stderr.splitlines() if "audio" in line or "sound" in line]


def programs(name, round, farmplay, bare, args):
    """What one round measures for a scene: the game and the baseline, taking turns to go first,
    then in the first round the bare windows."""
    width, height = args.size.split("x")
    games = [("game", [farmplay, "--scene", name, "--window", args.size])]
    if args.baseline:
        games.append(("baseline", [os.path.join(args.baseline, "farmplay"), "--scene", name, "--window", args.size]))
    if round % 2:
        games.reverse()
    bares = [("bare, waits", [bare, "wait", width, height]), ("bare, redraws", [bare, "redraw", width, height])]
    return games + (bares if round == 0 else [])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--baseline")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=3.0)
    parser.add_argument("--scenes", nargs="+")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--no-tour", action="store_true", help="only the scenes left alone and dragged")
    args = parser.parse_args()
    if not shutil.which("xdotool"):
        sys.exit("measure_idle.py: no xdotool (apt-get install xdotool)")
    width, height = (int(v) for v in args.size.split("x"))
    farmplay = os.path.join(args.build, "farmplay")
    bare = os.path.join(args.build, "bench", "bare_window_loop")
    for program in (farmplay, bare) + ((os.path.join(args.baseline, "farmplay"),) if args.baseline else ()):
        if not os.access(program, os.X_OK):
            sys.exit(f"measure_idle.py: no {program}; build with -DFARM_BENCH=ON")
    scenes = [s for s in SCENES if not args.scenes or s[0] in args.scenes]

    server = start_xvfb(width, height)
    os.environ.setdefault("SDL_VIDEODRIVER", "x11")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    xserver = x_server_pid(server)
    rows = []
    try:
        for name, start in scenes:
            for round in range(max(args.rounds, 1)):
                for label, command in programs(name, round, farmplay, bare, args):
                    rows.append((name, label, measure(command, start, args, xserver)))
                    print(f"{name:<16}{label:<15}" +
                          "".join(f"{p * 100:>8.2f}{x * 100:>8.2f}" for p, x in rows[-1][2]), flush=True)
        tours, base_tours, starts = [], [], []
        if not args.no_tour:
            tours = tour(farmplay, args.size)
            base_tours = tour(os.path.join(args.baseline, "farmplay"), args.size) if args.baseline else []
            starts = second_frame(farmplay, args.size)
    finally:
        if server:
            server.terminate()

    print(f"\nCPU, % of one core per second of wall time, at {args.size}: {args.seconds:.0f} s left alone after "
          f"{args.settle:.0f} s of settling, then {args.seconds:.0f} s of a scripted drag; the X server beside")
    print(f"{'scene':<16}{'program':<15}{'alone':>8}{'X':>8}{'drag':>8}{'X':>8}")
    for name, label, ((alone, xalone), (drag, xdrag)) in rows:
        print(f"{name:<16}{label:<15}{alone * 100:>8.2f}{xalone * 100:>8.2f}{drag * 100:>8.2f}{xdrag * 100:>8.2f}")
    if args.rounds > 1:
        print(f"\nmedians of {args.rounds} rounds")
        for name, _ in scenes:
            for label in dict.fromkeys(label for n, label, _ in rows if n == name):
                phases = [p for n, l, p in rows if n == name and l == label]
                medians = [statistics.median(p[i][j] for p in phases) * 100 for i in (0, 1) for j in (0, 1)]
                print(f"{name:<16}{label:<15}" + "".join(f"{m:>8.2f}" for m in medians))
    print("\nslowest frame of each scene in the tour: CPU of the main thread, and wall time from the start of a frame"
          " to the end of its work, at the scene change (from the frame that loads it to the first that shows it)"
          " and after it; then the longest wait between two frames:")
    for line in tours:
        print("  game     " + line)
    for line in base_tours:
        print("  baseline " + line)
    print("\nno sound device:")
    for line in starts:
        print("  " + line)


if __name__ == "__main__":
    main()
