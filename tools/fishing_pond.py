#!/usr/bin/env python3
"""Writes data/scenes/FishingScene.json: the pond's layout, the hook's cast and the seven swims.

The swims are triangle waves across the pond, so the keyframes are numbers worth computing:
change a lane or the cast here and rerun (python3 tools/fishing_pond.py), then play
tests/scenarios/fishing/ and tests/scenes/fishing/fishing_pond_test.cpp, which hold the
moments at which each fish is caught.
"""
import json
import math
import pathlib

HX = 100.0          # the hook's column
REST_Y = 170.0      # the hook at rest, above the water
TIP_Y = 360.0       # the rod's tip
LINE_AT = (17.5, 105.0)
LINE_LEN = TIP_Y - REST_Y - LINE_AT[1]
# The cast: a flick up, down through every lane, a bob at the bottom, back up by 3.6 s of the 4.
HOOK_KEYS = [(0, REST_Y), (0.25, 200), (1.45, -440), (1.75, -405), (2.05, -455), (2.35, -415), (3.6, REST_Y), (4, REST_Y)]

def r(v, d=3):
    v = round(v, d)
    return int(v) if v == int(v) else v

PICS = {
    "fish": ("images/twemoji/fish.svg", (0.03, 0.42)),
    "tropical": ("images/twemoji/tropical_fish.svg", (0.03, 0.5)),
    "blow": ("images/twemoji/blowfish.svg", (0.05, 0.5)),
}
# x from, x to, depth, period, phase, picture, size
LANES = [
    (-400, 880, -50, 11.0, 0.1, "fish", 150),
    (-420, 860, -117, 9.4, 0.6, "tropical", 150),
    (-410, 820, -183, 10.2, 0.35, "blow", 140),
    (-380, 880, -250, 12.6, 0.8, "tropical", 140),
    (-420, 850, -317, 8.8, 0.2, "fish", 140),
    (-400, 880, -383, 13.4, 0.45, "blow", 130),
    (-260, 640, -450, 8.0, 0.7, "fish", 150),
]
TURN = 0.2  # half the time a fish takes to turn round

def triangle(x0, x1, T, phase, t):
    u = (t / T + phase) % 1.0
    return x0 + (x1 - x0) * (2 * u if u < 0.5 else 2 - 2 * u), u < 0.5

def swim(x0, x1, y, T, phase):
    times = {0.0, T}
    for k in range(1, 16):
        times.add(T * k / 16)
    turns = [((0.5 - phase) % 1.0) * T, ((1.0 - phase) % 1.0) * T]
    for t in turns:
        times.add(t)
    pos = []
    for t in sorted(times):
        x, _ = triangle(x0, x1, T, phase, t)
        bob = 12 * math.sin(2 * math.pi * 3 * t / T)
        pos.append([r(t), r(x, 1), r(y + bob, 1), 0])
    # Twemoji fish look left: mirrored while they swim right.
    facing = lambda t: -1 if triangle(x0, x1, T, phase, t)[1] else 1
    sc = [[0, facing(0.001), 1, 1]]
    for t in sorted(turns):
        a, b = t - TURN, t + TURN
        assert a > 0 and b < T, (t, T)
        sc.append([r(a), facing(a), 1, 1])
        sc.append([r(b), facing(b), 1, 1])
    sc.append([r(T), facing(T - 0.001), 1, 1])
    return {"start": "swim", "states": {"swim": {"length": T, "loop": True, "tracks": [
        {"target": "", "property": "position", "keys": pos},
        {"target": "", "property": "scale", "keys": sc}]}}}

def cast_tracks():
    pos = [[t, r(HX), r(y), 0] for t, y in HOOK_KEYS]
    line = [[t, 1, r((LINE_LEN + REST_Y - y) / LINE_LEN, 4), 1] for t, y in HOOK_KEYS]
    on_off = [[0, 1], [3.9, 0]]
    tracks = [
        {"target": "", "property": "position", "keys": pos},
        {"target": "line", "property": "scale", "keys": line},
        {"target": "cast sound", "property": "active", "keys": on_off},
    ]
    return tracks

swinging = []
for n, (x0, x1, y, T, ph, pic, size) in enumerate(LANES, 1):
    x, _ = triangle(x0, x1, T, ph, 0)
    # The swim is its holder's, so a caught fish comes back wherever its swim has got to.
    swinging.append({
        "name": f"swim{n}", "position": [r(x, 1), y], "animator": swim(x0, x1, y, T, ph),
        "children": [{"name": f"fish{n}", "template": "swimmer", "image": {"picture": PICS[pic][0], "size": [size, size]}}]})

# The caught fish hang from "catches", which rests where the hook rests and is never switched
# off: a fish held while the cast ends still gets its drag end, and never rides up with the
# hook out of the finger's reach. A caught fish leaps from the lane it was caught in up to its
# place under the hook's resting spot, where the hook comes back to it.
HANG = -75          # the fish's turn as it hangs
CATCH_ABOVE = 50    # the hook's height over a lane's middle when it touches the lane's fish
LEAP = 0.5

def turned(v, degrees):
    a = math.radians(degrees)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))

def leap(lane_y):
    rise = lane_y + CATCH_ABOVE - REST_Y
    return {"start": "leap", "states": {"leap": {"length": LEAP, "loop": False, "tracks": [
        {"target": "wriggle", "property": "position",
         "keys": [[0, 0, r(rise), 0], [r(LEAP * 0.7), 0, 14, 0], [LEAP, 0, 0, 0]]}]}}}

caught = []
for n, (x0, x1, y, T, ph, pic, size) in enumerate(LANES, 1):
    px, py = PICS[pic][1]
    middle = turned((-px * size + size / 2, -py * size + size / 2), HANG)
    caught.append({
        "name": f"Fish{n}", "template": "caught", "animator": leap(y),
        # The fish hangs nearly upright, so its box stands on end.
        "collider": {"size": [r(size * 0.6), r(size * 0.8)], "offset": [r(middle[0], 1), r(middle[1], 1)]},
        "children": [
            {"name": "wriggle", "template": "wriggle",
             "image": {"picture": PICS[pic][0], "size": [size, size], "pivot": [px, py]}},
            {"name": "catch", "audio": {"clip": "sounds/fish_catch.wav", "playOnAwake": True}}]})

scene = {
    "physics": {
        "layers": ["default", "hook", "fish", "caught", "bucket"],
        "ignore": [["hook", "caught"], ["hook", "bucket"], ["fish", "fish"], ["fish", "caught"], ["fish", "bucket"],
                   ["caught", "caught"]],
    },
    "templates": {
        "swimmer": {"image": {"raycast": False}, "collider": {"size": [110, 70], "layer": "fish", "pushes": False}},
        "caught": {
            "active": False, "position": [-12, -10, 0],
            "collider": {"layer": "caught"}, "body": {"type": "dynamic", "gravity": 0},
            "scripts": [{"class": "Fish1"}]},
        # It wriggles on the hook, asking to be taken to the bucket.
        "wriggle": {
            "rotation": [0, 0, HANG],
            "animator": {"start": "wriggle", "states": {"wriggle": {"length": 0.9, "loop": True, "tracks": [
                {"target": "", "property": "rotation", "keys": [[0, 0, 0, HANG], [0.45, 0, 0, -60], [0.9, 0, 0, HANG]]}]}}}},
    },
    "defaults": {
        "FishScene": {
            "swingingfish": [f"fish{n}" for n in range(1, 8)],
            "hookfish": [f"Fish{n}" for n in range(1, 8)],
            "hook": "hook", "btn": "btn",
            "popup": "popup", "popup1": "popup1", "sound": "music", "musicOff": "musicOff",
            "volume": "volume", "layer": "layer"},
        "Fish1": {"fish": [f"Fish{n}" for n in range(1, 8)], "water": "splash", "btn": "btn", "dip": "bucket"},
    },
    "objects": [{
        "name": "root", "scale": 0.1041667,
        "children": [
            {"name": "background", "image": {"picture": "images/bg_fishing_pond.svg", "size": [2560, 1440], "raycast": False}},
            {"name": "pond", "children": swinging},
            {"name": "rod", "position": [r(HX), r(TIP_Y)],
             "image": {"picture": "images/fishing_rod.svg", "size": [600, 560], "pivot": [0.975, 0.973], "raycast": False}},
            {"name": "bucket", "position": [-720, -110],
             "image": {"picture": "images/twemoji/bucket.svg", "size": [230, 230], "raycast": False},
             "collider": {"size": [210, 210], "layer": "bucket", "pushes": False},
             "audio": {"clip": "sounds/bucket_dip.wav"},
             "children": [{"name": "splash", "position": [0, 90],
                           "particles": {"picture": "images/particle_splash.svg", "count": 16, "speed": 45, "spread": 80,
                                         "direction": 90, "gravity": 90, "lifetime": 0.9, "size": 4}}]},
            {"name": "hook", "position": [r(HX), r(REST_Y)],
             "image": {"picture": "images/hook.svg", "size": [70, 140], "pivot": [0.35, 0.17], "raycast": False},
             "collider": {"size": [60, 80], "offset": [0, 10], "layer": "hook"},
             "body": {"type": "dynamic", "gravity": 0},
             "animator": {"enabled": False, "start": "cast", "states": {"cast": {"length": 4, "loop": False, "tracks": cast_tracks()}}},
             "scripts": [{"class": "FishScene"}],
             "children": [
                 {"name": "line", "position": list(LINE_AT),
                  "image": {"picture": "images/fishing_line.svg", "size": [12, r(LINE_LEN)], "pivot": [0.5, 0], "raycast": False}},
                 {"name": "cast sound", "active": False, "audio": {"clip": "sounds/cast.wav", "playOnAwake": True}},
             ]},
            {"name": "catches", "position": [r(HX), r(REST_Y)], "children": caught},
            {"name": "btn", "position": [780, -390],
             "image": {"picture": "images/btn_round_green.svg", "size": [240, 240]},
             # Greyed while a caught fish waits for the bucket, so the child sees why it does not cast.
             "button": {"click": "hook:FishScene.OnbtnFishing", "disabledTint": [150, 150, 150, 150]},
             "children": [{"name": "icon", "image": {"picture": "images/twemoji/fishing_pole.svg", "size": [150, 150], "raycast": False}}]},
            {"name": "control buttons", "prefab": "controls"},
            {"name": "controls", "scripts": [{"class": "FishScene"}]},
        ]}],
}

# Short lists and objects on one line, keyframes packed as many to a line as fit.
WIDTH = 116

def fmt(o, ind=0):
    flat = json.dumps(o, separators=(", ", ": "))
    if len(flat) + ind <= WIDTH or not isinstance(o, (list, dict)):
        return flat
    pad = " " * (ind + 2)
    if isinstance(o, list):
        if all(isinstance(x, list) for x in o):  # keyframes: as many per line as fit
            lines, line = [], ""
            for x in o:
                part = json.dumps(x, separators=(", ", ": "))
                if line and len(pad) + len(line) + len(part) + 2 > WIDTH:
                    lines.append(line.rstrip())
                    line = ""
                line += part + ", "
            lines.append(line.rstrip(", "))
            return "[\n" + ",\n".join(pad + l.rstrip(",") for l in lines) + "\n" + " " * ind + "]"
        return "[\n" + ",\n".join(pad + fmt(x, ind + 2) for x in o) + "\n" + " " * ind + "]"
    items = [pad + json.dumps(k) + ": " + fmt(v, ind + 2) for k, v in o.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"

out = pathlib.Path(__file__).resolve().parent.parent / "data" / "scenes" / "FishingScene.json"
out.write_text(fmt(scene) + "\n")
