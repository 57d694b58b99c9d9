#!/usr/bin/env python3
# Writes the authored paths, formations and data tables of reefshot (Resources/configs).
# Usage: gen_content.py [OUTPUT_DIR]   (default: Resources/configs of this checkout)
# The economy these numbers give is explained in docs/ECONOMY.md, checked by
# tests/content/EconomyTest.cpp and measured in the game by tools/balance/balance.py; rerun both
# after any change here.
import json, math, os, random, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "configs")
W, H = 1136.0, 640.0
random.seed(20261223)

def to5(x, y):
    return (round(x * 5000.0 / W, 1), round(y * 5000.0 / H, 1))

def fmt(v):
    s = ("%.1f" % v)
    return s[:-2] if s.endswith(".0") else s

def seglen(pts):
    return sum(math.hypot(pts[i+1][0]-pts[i][0], pts[i+1][1]-pts[i][1]) for i in range(len(pts)-1))

# ---------------------------------------------------------------- free paths
# Start 16 points outside a side edge (inside every fish's removal margin),
# 30 outside top/bottom; the last point lies well outside so the final heading leaves.
def resample(curve, n):
    # curve: function t in [0,1] -> (x,y); sample n points equally spaced in arc length
    samples = [curve(i / 400.0) for i in range(401)]
    acc = [0.0]
    for i in range(1, len(samples)):
        acc.append(acc[-1] + math.hypot(samples[i][0]-samples[i-1][0], samples[i][1]-samples[i-1][1]))
    total = acc[-1]
    out = []
    j = 0
    for k in range(n):
        target = total * k / (n - 1)
        while j < len(acc) - 2 and acc[j+1] < target:
            j += 1
        f = 0.0 if acc[j+1] == acc[j] else (target - acc[j]) / (acc[j+1] - acc[j])
        out.append((samples[j][0] + f*(samples[j+1][0]-samples[j][0]),
                    samples[j][1] + f*(samples[j+1][1]-samples[j][1])))
    return out

def out_point(p, q, dist=220.0):
    dx, dy = q[0]-p[0], q[1]-p[1]
    l = math.hypot(dx, dy)
    return (q[0] + dx/l*dist, q[1] + dy/l*dist)

def bezier(pts):
    def f(t):
        p = list(pts)
        while len(p) > 1:
            p = [((1-t)*p[i][0] + t*p[i+1][0], (1-t)*p[i][1] + t*p[i+1][1]) for i in range(len(p)-1)]
        return p[0]
    return f

free_paths = []

def add_path(ctrl, n=None):
    f = bezier(ctrl)
    L = seglen([f(i/200.0) for i in range(201)])
    if n is None:
        n = max(8, min(13, int(L / 150.0) + 1))
    pts = resample(f, n)
    pts.append(out_point(pts[-2], pts[-1]))
    # keep every segment long enough for a smooth corner
    for i in range(len(pts)-1):
        assert math.hypot(pts[i+1][0]-pts[i][0], pts[i+1][1]-pts[i][1]) > 60, (ctrl, i)
    free_paths.append(pts)

# 1) gentle S crossings, both directions, varied height (16)
for i in range(16):
    y0 = 90 + (i * 37) % 460
    y1 = 90 + ((i * 71) + 200) % 460
    a = random.uniform(-180, 180)
    b = random.uniform(-180, 180)
    c = [(-16, y0), (W*0.33, y0 + a), (W*0.66, y1 + b), (W + 16, y1)]
    c = [(x, min(H - 60, max(60, y))) if 0 < x < W else (x, y) for x, y in c]
    if i % 2: c = [(W - x, y) for x, y in reversed(c)]
    add_path(c)
# 2) diagonals corner to corner, with a bend (8)
for i in range(8):
    y0 = random.uniform(40, 220)
    y1 = random.uniform(H - 220, H - 40)
    mid = (random.uniform(350, 780), random.uniform(200, 440))
    c = [(-16, y0), mid, (W + 16, y1)]
    if i % 2: c = [(W - x, y) for x, y in c]
    if i % 4 >= 2: c = [(x, H - y) for x, y in c]
    add_path(c)
# 3) rising from the bottom or diving from the top, leaving by a side (8)
for i in range(8):
    x0 = random.uniform(260, 880)
    side_right = i % 2 == 0
    y1 = random.uniform(200, 520)
    c = [(x0, -30), (x0 + (1 if side_right else -1) * random.uniform(-60, 140), H * 0.75),
         (W + 16 if side_right else -16, y1)]
    if i % 4 >= 2: c = [(x, H - y) for x, y in c]
    add_path(c)
# 4) U-turns: come in, swing around and leave by the same side (6)
for i in range(6):
    y0 = random.uniform(80, 260)
    y1 = random.uniform(380, 560)
    depth = random.uniform(650, 900)
    c = [(-16, y0), (depth, y0 - 40), (depth + 120, (y0 + y1) / 2), (depth, y1 + 40), (-16, y1)]
    if i % 2: c = [(W - x, y) for x, y in c]
    if i % 3 == 2: c = list(reversed(c))
    add_path(c)
# 5) long lazy loops across the middle (4)
for i in range(4):
    y0 = random.uniform(120, 520)
    c = [(-16, y0), (420, H - y0 + 80), (720, 120 + (i * 90)), (560, 520), (W + 16, H - y0)]
    c = [(x, min(H - 50, max(50, y))) if 0 < x < W else (x, y) for x, y in c]
    if i % 2: c = [(W - x, y) for x, y in c]
    add_path(c, 14)

def write_paths(path):
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Paths>\n')
        for p in free_paths:
            f.write('  <Path>\n')
            for x, y in p:
                X, Y = to5(x, y)
                f.write('    <P x="%s" y="%s"/>\n' % (fmt(X), fmt(Y)))
            f.write('  </Path>\n')
        f.write('</Paths>\n')

# ---------------------------------------------------------------- formations
formations = []  # (fileName, total_time, lines[(fish, num, speed, start, between, pts)])

def dense_resample(dense, spacing=75.0):
    # even spacing keeps every corner on the smooth-curve branch of path following
    acc = [0.0]
    for i in range(1, len(dense)):
        acc.append(acc[-1] + math.hypot(dense[i][0]-dense[i-1][0], dense[i][1]-dense[i-1][1]))
    total = acc[-1]
    n = max(2, int(round(total / spacing)) + 1)
    out, j = [], 0
    for k in range(n):
        target = total * k / (n - 1)
        while j < len(acc) - 2 and acc[j+1] < target:
            j += 1
        f = 0.0 if acc[j+1] == acc[j] else (target - acc[j]) / (acc[j+1] - acc[j])
        out.append((dense[j][0] + f*(dense[j+1][0]-dense[j][0]), dense[j][1] + f*(dense[j+1][1]-dense[j][1])))
    return out

def seg(a, b, n=60):
    return [(a[0] + (b[0]-a[0]) * k / n, a[1] + (b[1]-a[1]) * k / n) for k in range(n + 1)]

def finish(pts, dist=240.0):
    pts = dense_resample(pts)
    pts.append(out_point(pts[-2], pts[-1], dist))
    return pts

def ring_track(cx, cy, r, from_left, bottom, turns=2.0):
    # enter level with the bottom or top of the ring, lap it, leave on the far side
    y = cy - r if bottom else cy + r
    x0, x1 = (-16.0, W + 16.0) if from_left else (W + 16.0, -16.0)
    ccw = (from_left == bottom)
    a0 = -math.pi / 2 if bottom else math.pi / 2
    sgn = 1.0 if ccw else -1.0
    dense = seg((x0, y), (cx, y))
    m = int(400 * turns)
    for k in range(1, m + 1):
        a = a0 + sgn * 2 * math.pi * turns * k / m
        dense.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    dense += seg((cx, y), (x1, y))[1:]
    return finish(dense)

def straight(a, b):
    return finish(seg(a, b))

# A wave lasts its total_time and is followed by 120 s of free swimming, so four waves fit in a
# ten-minute round only when each lasts under 30 s. Every fish of a wave must be released inside
# it (the monitor fires 1-2 s in); the last ones may finish their paths in the lull after it.
WAVE_TIME = 27

def wave_formation(name, lines, total=WAVE_TIME):
    for fish, num, speed, start, between, pts in lines:
        assert 2.0 + start + (num - 1) * between <= total - 1, (name, fish)
    formations.append((name, total, lines))

# 1 rings: two concentric rings wheel in opposite senses while turtles cross the middle
wave_formation("collect_ring", [
    (1002, 18, 120, 0, 2 * math.pi * 230 / 18 / 120, ring_track(568, 320, 230, True, True, 1.25)),
    (1005, 12, 100, 0, 2 * math.pi * 130 / 12 / 100, ring_track(568, 320, 130, False, False, 1.5)),
    (1011, 3, 60, 0, 5.0, straight((-16, 320), (W + 16, 320))),
])

# 2 spiral: two arms wind in from opposite sides towards the centre and leave up and down
def spiral_arm(from_left, turns=1.25):
    dense = []
    x0 = -16.0 if from_left else W + 16.0
    phase = math.pi if from_left else 0.0
    r0 = 320.0
    sx = 1.3
    start = (568 + r0 * sx * math.cos(phase), 320 + r0 * math.sin(phase))
    dense += seg((x0, 320), start)
    m = 900
    for k in range(1, m + 1):
        t = k / m
        r = r0 + (70.0 - r0) * t
        a = phase - 2 * math.pi * turns * t
        dense.append((568 + r * sx * math.cos(a), 320 + r * math.sin(a)))
    end = dense[-1]
    dense += seg(end, (end[0], H + 30 if from_left else -30))[1:]
    return finish(dense)

wave_formation("collect_spiral", [
    (1003, 16, 120, 0, 0.8, spiral_arm(True)),
    (1004, 16, 120, 0, 0.8, spiral_arm(False)),
    (1008, 4, 80, 0, 3.5, straight((W + 16, 590), (-16, 590))),
])

# 3 crossing lines: an X of two diagonals, a bar through the middle, a column rising
wave_formation("collect_cross", [
    (1006, 14, 120, 0, 0.75, straight((-16, 10), (W + 16, H - 10))),
    (1007, 14, 120, 0, 0.75, straight((-16, H - 10), (W + 16, 10))),
    (1001, 18, 120, 0, 0.6, straight((W + 16, 320), (-16, 320))),
    (1009, 4, 70, 0, 3.0, straight((568, -30), (568, H + 30))),
])

# 4 parade of giants: three great kinds abreast, twice over, escorts along the edges
wave_formation("collect_parade", [
    (1017, 2, 55, 0, 8.0, straight((-16, 160), (W + 16, 160))),
    (1016, 2, 55, 0, 8.0, straight((-16, 330), (W + 16, 330))),
    (1019, 2, 55, 0, 8.0, straight((-16, 495), (W + 16, 495))),
    (1001, 16, 55, 0, 1.2, straight((-16, 45), (W + 16, 45))),
    (1003, 16, 55, 0, 1.2, straight((-16, 600), (W + 16, 600))),
])

# 5 braid: three sine waves weave across the sea a third of a turn apart
def wave(phase, amp, y0, right=True, cycles=1.5):
    dense = []
    for k in range(801):
        x = -16 + (W + 36) * k / 800
        dense.append((x, y0 + amp * math.sin(2 * math.pi * cycles * k / 800 + phase)))
    if not right:
        dense = [(W - x, y) for x, y in dense]
    return finish(dense)

wave_formation("collect_braid", [
    (1005, 16, 100, 0, 0.85, wave(0.0, 170, 320)),
    (1004, 16, 100, 0, 0.85, wave(2 * math.pi / 3, 170, 320)),
    (1003, 16, 100, 0, 0.85, wave(4 * math.pi / 3, 170, 320)),
    (1012, 2, 65, 0, 7.0, wave(0.0, 60, 320, right=False, cycles=1.0)),
])

# 6 star burst: from the four corners through the centre and out by the opposite corners
wave_formation("collect_star", [
    (1001, 12, 95, 0, 0.8, straight((-16, 20), (W + 16, H - 20))),
    (1002, 12, 95, 0, 0.8, straight((W + 16, 20), (-16, H - 20))),
    (1006, 10, 95, 0, 0.9, straight((-16, H - 20), (W + 16, 20))),
    (1007, 10, 95, 0, 0.9, straight((W + 16, H - 20), (-16, 20))),
    (1013, 2, 60, 0, 8.0, straight((568, -30), (568, H + 30))),
])

# 7 twin whirl: two rings turning side by side, a hammerhead and a golden arowana crossing between them
wave_formation("collect_whirl", [
    (1004, 14, 100, 0, 2 * math.pi * 150 / 14 / 100, ring_track(330, 320, 150, True, True, 1.25)),
    (1005, 14, 100, 0, 2 * math.pi * 150 / 14 / 100, ring_track(806, 320, 150, False, True, 1.25)),
    (1015, 1, 55, 0, 0, straight((568, -30), (568, H + 30))),
    (1018, 1, 55, 0, 0, straight((568, H + 30), (568, -30))),
])

def write_formation(name, total, lines):
    with open(os.path.join(OUT, name + ".xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Paths total_time="%d">\n' % total)
        for fish, num, speed, start, between, pts in lines:
            f.write('  <Line fish_id="%d" numcount="%d" speed="%s" start_time="%s" between_time="%s">\n'
                    % (fish, num, fmt(speed), fmt(start), "%.2f" % between))
            for x, y in pts:
                X, Y = to5(x, y)
                f.write('    <P x="%s" y="%s"/>\n' % (fmt(X), fmt(Y)))
            f.write('  </Line>\n')
        f.write('</Paths>\n')

# ---------------------------------------------------------------- tables
# id, name, collision outline length x mean width (design points; the art draws nose up), speed, factor pair, look rate,
# single interval, shoal interval, shoal size, exp, energy, coin kind, coin count
FISH = [
    (1000, "Yellow Fry",         40, 10, 110, (30, 40),  35, (24, 42),   (0, 0),   (0, 0), 30, 6, "efc_gold", 8),
    (1001, "Needlefish",         96,  7, 100, (4, 4),     4, (4, 6),    (15, 60), (5, 8), 1, 1, "efc_silver", 1),
    (1002, "Clownfish",          56, 19, 85, (4, 5),     5, (4, 6),    (25, 80), (4, 7), 1, 1, "efc_silver", 1),
    (1003, "Blue Tang",          62, 22, 80, (5, 6),     6, (4, 7),    (30, 90), (4, 6), 2, 1, "efc_silver", 2),
    (1004, "Pufferfish",         64, 34, 70, (6, 7),     7, (5, 8),    (40, 100), (3, 5), 2, 1, "efc_silver", 2),
    (1005, "Angelfish",          70, 22, 80, (7, 8),     8, (5, 8),    (0, 0),   (0, 0), 3, 2, "efc_silver", 2),
    (1006, "Barracuda",         132, 14, 95, (8, 9),     9, (5, 9),    (0, 0),   (0, 0), 3, 2, "efc_silver", 3),
    (1007, "Lionfish",           91, 24, 85, (9, 10),     10, (6, 10),   (0, 0),   (0, 0), 4, 2, "efc_silver", 3),
    (1008, "Parrotfish",         94, 30, 65, (10, 12),   11, (7, 12),   (0, 0),   (0, 0), 5, 3, "efc_gold", 3),
    (1009, "Butterflyfish",      84, 33, 65, (12, 14),  13, (7, 12),   (0, 0),   (0, 0), 6, 3, "efc_gold", 4),
    (1010, "Coral Grouper",     111, 40, 60, (14, 16),  15, (8, 14),   (0, 0),   (0, 0), 8, 4, "efc_gold", 4),
    (1011, "Sea Turtle",        130, 45, 50, (18, 22),  20, (12, 18),   (0, 0),   (0, 0), 10, 4, "efc_gold", 5),
    (1012, "Lanternfish",       100, 40, 55, (22, 28), 25, (12, 19),   (0, 0),   (0, 0), 12, 5, "efc_gold", 5),
    (1013, "Manta Ray",         102, 84, 60, (28, 32),  30, (14, 22),   (0, 0),   (0, 0), 15, 5, "efc_gold", 6),
    (1014, "Swordfish",         232, 26, 70, (35, 45),  40, (17, 24),   (0, 0),   (0, 0), 18, 6, "efc_gold", 6),
    (1015, "Hammerhead",        204, 46, 45, (45, 55), 50, (24, 36),   (0, 0),   (0, 0), 25, 8, "efc_gold", 7),
    (1016, "Whale Shark",       380, 89, 35, (80, 100), 90, (48, 78), (0, 0),   (0, 0), 45, 10, "efc_gold", 10),
    (1017, "Great White Shark", 300, 65, 45, (70, 80), 75, (42, 72),  (0, 0),   (0, 0), 40, 10, "efc_gold", 9),
    (1018, "Golden Arowana",    260, 47, 45, (55, 65), 60, (30, 48),   (0, 0),   (0, 0), 30, 8, "efc_gold", 8),
    (1019, "Killer Whale",      315, 82, 40, (100, 120), 110, (54, 84), (0, 0), (0, 0), 50, 12, "efc_gold", 10),
    (1020, "Golden King Whale", 335, 98, 45, (120, 150), 135, (60, 96), (0, 0), (0, 0), 60, 15, "efc_gold", 12),
]
ROOM_RATE = 10
# Coins back per coin of shot cost for every fish a net touches. A held finger aimed into crowds
# touches about 1.45 fish per net in measured rounds (tools/balance), which this sets near 93 %;
# a model player re-aiming into the thickest crowd at every shot stays just under 99 %.
TOUCH_VALUE = 0.646

def defeat_probability(lo, hi):
    # the catch roll is uniform over [0, 1.5): P(catch) = dp / 1.5
    ev_factor = (lo + hi) / 2.0
    p = TOUCH_VALUE * ROOM_RATE / (10.0 * ev_factor)
    return round(p * 1.5, 5)

CANNONS = [  # id, bullet speed, net radius
    (1, 520, 28), (2, 560, 28), (3, 600, 28), (4, 640, 28), (5, 680, 28), (6, 720, 28), (7, 760, 28)]

def dump(name, rows):
    with open(os.path.join(OUT, "datas", name), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")

def write_tables():
    os.makedirs(os.path.join(OUT, "datas"), exist_ok=True)
    dump("BetteryModel.txt", [{"id": c, "reslId": "cannon_%02d" % c, "bulletId": 10000 + c} for c, _, _ in CANNONS])
    dump("BulletModel.txt", [{"id": 10000 + c, "speed": s, "rang": r, "reslId": "bullet_%02d" % c,
                              "netId": "net_%02d" % c} for c, s, r in CANNONS])
    cf, fm = [], []
    for (fid, name, L, Wd, speed, fac, look, single, team, tsize, exp, energy, coin, num) in FISH:
        cf.append({"id": fid, "picture": "fish_%d_01.png" % fid, "rate": str(look), "Number": num,
                   "name": name, "reslId": fid, "glodpicture": coin, "intro": "", "explosion": 0})
        fm.append({"id": fid, "reslId": fid, "name": name, "explosion": 0, "lessUseBullet": "",
                   "rate": "%d_%d" % fac, "hitProbability": 1, "defeatProbability": defeat_probability(*fac),
                   "teamLimit": "%d_%d" % tsize, "appearTeamInterval": "%d_%d" % team, "speed": speed,
                   "appearInterval": "%d_%d" % single, "delivery": "", "exp": exp, "energy": energy})
    dump("CFishModel.txt", cf)
    dump("FishModel.txt", fm)
    dump("FishCollectModel.txt", [{"id": i + 1, "appearInterval": "1_2", "type": 1, "fileName": n,
                                   "fishGroup": "", "startOffsetX": 0, "startOffsetY": 0, "fishstaytime": t}
                                  for i, (n, t, _) in enumerate(formations)])
    dump("RoomModel.txt", [{"roomId": 1, "name": "Coral Reef", "picture": "ditu001.jpg",
                            "fishCollectIds": "|".join(str(i + 1) for i in range(len(formations))),
                            "fishId": "|".join(str(f[0]) for f in FISH), "goldenLimit": "0",
                            "lessProfitRate": 0.9, "normalProfitRate": 0.935, "maxProfitRate": 0.97,
                            "betterys": "|".join(str(c[0]) for c in CANNONS), "rate": ROOM_RATE,
                            "screen": 2000, "seconds": 10, "state": 1, "passion": 0, "passionseconds": 30}])
    dump("FishGroupModel.txt", [
        {"id": 1, "fishId": 1001, "delay": 0, "speed": 90, "birthX": -16, "birthY": 320, "walkAngle": "0"},
        {"id": 2, "fishId": 1002, "delay": 1200, "speed": 85, "birthX": -16, "birthY": 320, "walkAngle": "0"},
        {"id": 3, "fishId": 1003, "delay": 2400, "speed": 80, "birthX": -16, "birthY": 320, "walkAngle": "0"}])
    lv = []
    titles = ["Deckhand", "Net Mender", "Bait Boy", "Angler", "Skiff Hand", "Reef Diver", "Harpooner",
              "First Mate", "Trawler Hand", "Net Master", "Coral Scout", "Tide Reader", "Deep Diver",
              "Reef Ranger", "Shark Tamer", "Wave Rider", "Storm Sailor", "Sea Hunter", "Boatswain",
              "Captain", "Sea Captain", "Reef Captain", "Commodore", "Admiral", "Fleet Admiral",
              "Sea Lord", "Ocean Lord", "Tide Master", "Abyss Master", "King of the Reef"]
    for i, t in enumerate(titles, start=1):
        need = int(round(60 * i ** 1.55 / 10.0)) * 10
        lv.append({"id": i, "lv": i, "speed": need, "gold": 500 * i, "name": t})
    dump("PlayerModel.txt", lv)
    # Coins per yuan never fall as packs grow (see docs/ECONOMY.md): every record costs more than
    # the 10-yuan shop-button pack; record 3 is the exit layer's Super Gift.
    dump("ShopModel.txt", [
        {"id": 2, "min": "", "type": 1, "channel": 1, "sdkid": "", "love": "", "rmb": 1200, "gold": "1",
         "picture": "shop_coin_01.png", "chargecode": 30000820001, "code": "30000820001"},
        {"id": 3, "min": "", "type": 1, "channel": 1, "sdkid": "", "love": "", "rmb": 1800, "gold": "6",
         "picture": "shop_coin_02.png", "chargecode": 30000820003, "code": "30000820003"},
        {"id": 4, "min": "", "type": 1, "channel": 1, "sdkid": "", "love": "", "rmb": 3000, "gold": "10",
         "picture": "shop_coin_03.png", "chargecode": 30000820004, "code": "30000820004"},
        {"id": 5, "min": "", "type": 1, "channel": 1, "sdkid": "", "love": "", "rmb": 6000, "gold": "25",
         "picture": "shop_coin_04.png", "chargecode": 30000820005, "code": "30000820005"}])
    dump("DailyTaskModel.txt", [
        {"id": 1, "fishId": 1003, "num": 15, "golden": 1000},
        {"id": 2, "fishId": 1006, "num": 10, "golden": 2000},
        {"id": 3, "fishId": 1010, "num": 5, "golden": 3000},
        {"id": 4, "fishId": 1014, "num": 2, "golden": 5000}])
    dump("DailyLoginModel.txt", [{"id": k, "gold": g} for k, g in
                                 enumerate([500, 800, 1200, 1600, 2000, 2500, 5000])])

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_paths(os.path.join(OUT, "fishpath.xml"))
    for name, total, lines in formations:
        write_formation(name, total, lines)
    write_tables()
