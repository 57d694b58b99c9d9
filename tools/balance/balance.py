#!/usr/bin/env python3
"""Measures the catch return over many headless autoplay rounds.

Usage: balance.py [--exe build/reefshot] [--runs 40] [--seconds 600] [--first-seed 1] [--jobs 6]
                  [--extras] [--no-pack] [--json out.json]

Each round is `reefshot --headless --autoplay --seconds S --seed N` in a fresh writable directory.
By default the autoplay's bought extras (energy gift, fish summon) are switched off, so the coins
won are the nets' own; bombs (the day's free one) are counted apart by the game. Reports per cannon
and overall: shots, coins spent, coins won by nets, fish touched per net, the realised return with
a 95 % band over the rounds, the expected return (every touch at its catch chance times mean
payout, free of the luck of the giants), and the catch rate per kind against its design chance.
"""
import argparse, concurrent.futures, json, math, os, re, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def run_round(exe, seconds, seed, extras, no_pack):
    env = dict(os.environ)
    if not extras:
        env["REEFSHOT_AUTOPLAY_NO_GIFT"] = "1"
        env["REEFSHOT_AUTOPLAY_NO_SUMMON"] = "1"
    with tempfile.TemporaryDirectory() as writable:
        out = subprocess.run([exe, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(seed),
                              "--writable", writable] + (["--no-pack"] if no_pack else []), env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, check=True).stdout
    return parse(out)


def parse(text):
    r = {"cannons": {}, "kinds": {}}
    for line in text.splitlines():
        m = re.match(r"cannon (\d+): shots (\d+) spent (\d+) nets (\d+) touches (\d+) won (\d+)", line)
        if m:
            c, *v = map(int, m.groups())
            r["cannons"][c] = dict(zip(("shots", "spent", "nets", "touches", "won"), v))
            continue
        m = re.match(r"kind (\d+): touched (\d+) caught (\d+)", line)
        if m:
            k, t, c = map(int, m.groups())
            r["kinds"][k] = {"touched": t, "caught": c}
            continue
        m = re.match(r"won by: nets (\d+) bombs (\d+) beam (\d+)", line)
        if m:
            r["nets"], r["bombs"], r["beam"] = map(int, m.groups())
            continue
        m = re.match(r"formation waves: (\d+)", line)
        if m:
            r["waves"] = int(m.group(1))
        m = re.match(r"coins granted: (-?\d+)", line)
        if m:
            r["granted"] = int(m.group(1))
    if "nets" not in r:
        raise RuntimeError("no balance lines in the round summary")
    return r


def load_rules():
    # Catch chance and mean payout factor per kind, straight from the shipped table.
    with open(os.path.join(ROOT, "Resources", "configs", "datas", "FishModel.txt")) as f:
        rules = json.load(f)
    out = {}
    for r in rules:
        lo, hi = (int(x) for x in r["rate"].split("_"))
        out[r["id"]] = (min(1.0, r["defeatProbability"] / 1.5), (lo + hi) / 2.0)
    return out


def band(values, weights):
    # Ratio estimate sum(v) / sum(w) with a 95 % band from the spread of per-round ratios (delta method).
    n = len(values)
    tv, tw = sum(values), sum(weights)
    if tw == 0 or n < 2:
        return (tv / tw if tw else 0.0), 0.0
    ratio = tv / tw
    mw = tw / n
    var = sum((v - ratio * w) ** 2 for v, w in zip(values, weights)) / (n - 1)
    return ratio, 1.96 * math.sqrt(var / n) / mw


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "reefshot"))
    ap.add_argument("--runs", type=int, default=40)
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--extras", action="store_true", help="leave the autoplay's gift and summon on")
    ap.add_argument("--no-pack", action="store_true",
                    help="read the plain files of the build's Resources (to try a data edit without repacking)")
    ap.add_argument("--json", help="write the per-round figures here")
    a = ap.parse_args()

    seeds = range(a.first_seed, a.first_seed + a.runs)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        rounds = list(pool.map(lambda s: run_round(a.exe, a.seconds, s, a.extras, a.no_pack), seeds))
    rules = load_rules()
    if a.json:
        with open(a.json, "w") as f:
            json.dump(rounds, f)

    print("%d rounds of %g s, seeds %d..%d%s" % (a.runs, a.seconds, seeds[0], seeds[-1],
                                                 "" if a.extras else ", no gift or summon"))
    cannons = sorted({c for r in rounds for c in r["cannons"]})
    print("cannon   shots     spent   won(nets)  touch/net  return (95% band)   expected")

    def row(label, pick):
        per = [pick(r) for r in rounds]
        shots = sum(p["shots"] for p in per)
        spent = sum(p["spent"] for p in per)
        won = sum(p["won"] for p in per)
        nets = sum(p["nets"] for p in per)
        touches = sum(p["touches"] for p in per)
        ret, half = band([p["won"] for p in per], [p["spent"] for p in per])
        exp = sum(p["expected"] for p in per) / spent if spent else 0.0
        print("%-6s %7d %9d %11d %10.3f   %5.1f %% +- %4.1f   %5.1f %%"
              % (label, shots, spent, won, touches / nets if nets else 0.0, 100 * ret, 100 * half, 100 * exp))
        return ret, half, exp, touches / nets if nets else 0.0

    # Expected coins of a cannon's nets: every touch at the mean value of a touch of that kind.
    for r in rounds:
        touches = sum(k["touched"] for k in r["kinds"].values())
        mean_touch = (sum(k["touched"] * rules.get(kind, (0, 0))[0] * rules.get(kind, (0, 0))[1] * 10
                          for kind, k in r["kinds"].items()) / touches) if touches else 0.0
        for c in r["cannons"].values():
            c["expected"] = c["touches"] * mean_touch * (c["spent"] / c["shots"] if c["shots"] else 0.0) / 10.0
    for c in cannons:
        zero = {"shots": 0, "spent": 0, "won": 0, "nets": 0, "touches": 0, "expected": 0.0}
        row(str(c), lambda r, c=c: r["cannons"].get(c, zero))
    total = lambda r: {key: sum(c[key] for c in r["cannons"].values())
                       for key in ("shots", "spent", "won", "nets", "touches", "expected")}
    ret, half, exp, tpn = row("all", total)

    print("kind  touched  caught   rate   design")
    for kind in sorted({k for r in rounds for k in r["kinds"]}):
        t = sum(r["kinds"].get(kind, {"touched": 0})["touched"] for r in rounds)
        c = sum(r["kinds"].get(kind, {"caught": 0})["caught"] for r in rounds)
        print("%4d %8d %7d %6.2f %% %6.2f %%" % (kind, t, c, 100.0 * c / t if t else 0.0,
                                                  100.0 * rules.get(kind, (0, 0))[0]))
    waves = [r.get("waves", 0) for r in rounds]
    bombs = sum(r["bombs"] for r in rounds)
    spent = sum(total(r)["spent"] for r in rounds)
    print("formation waves per round: min %d max %d" % (min(waves), max(waves)))
    beam = sum(r["beam"] for r in rounds)
    pct = lambda v: 100.0 * v / spent if spent else 0.0
    print("won by bombs %d (%.1f %% of spent), by the beam %d (%.1f %%); granted %d"
          % (bombs, pct(bombs), beam, pct(beam), sum(r.get("granted", 0) for r in rounds)))
    print("overall: return %.1f %% +- %.1f, expected %.1f %%, %.3f fish touched per net" % (100 * ret, 100 * half, 100 * exp, tpn))
    return 0


if __name__ == "__main__":
    sys.exit(main())
