"""Reads a round's summary and sums many rounds into the balance figures the tables and charts show."""
import json, math, os, re, statistics

# The running line the game prints with REEFSHOT_TIMELINE set; fields in this order.
TIMELINE_FIELDS = ("t", "coins", "spent", "won", "shots", "catches")
FRAME_SECONDS = 1.0 / 60.0


def parse(text):
    r = {"cannons": {}, "kinds": {}, "timeline": []}
    for line in text.splitlines():
        m = re.match(r"timeline: t ([\d.]+) coins (-?\d+) spent (\d+) won (\d+) shots (\d+) catches (\d+)", line)
        if m:
            r["timeline"].append([float(m.group(1))] + [int(v) for v in m.groups()[1:]])
            continue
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
        m = re.match(r"coins: start (-?\d+) end (-?\d+)", line)
        if m:
            r["start"], r["end"] = map(int, m.groups())
        m = re.match(r"frames: (\d+)", line)
        if m:
            r["frames"] = int(m.group(1))
        m = re.match(r"shots: (\d+)", line)
        if m:
            r["shots"] = int(m.group(1))
        m = re.match(r"catches: (\d+)", line)
        if m:
            r["catches"] = int(m.group(1))
    if "nets" not in r:
        raise RuntimeError("no balance lines in the round summary")
    return r


def load_rules(datas_dir):
    """Per kind (catch chance, mean payout factor, name) from a FishModel.txt table."""
    with open(os.path.join(datas_dir, "FishModel.txt")) as f:
        rows = json.load(f)
    out = {}
    for r in rows:
        lo, hi = (int(x) for x in r["rate"].split("_"))
        out[r["id"]] = (min(1.0, r["defeatProbability"] / 1.5), (lo + hi) / 2.0, r.get("name", str(r["id"])))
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


def wilson(caught, touched):
    # 95 % interval of a catch rate; stays inside [0, 1] for the rare kinds with few catches.
    if touched == 0:
        return 0.0, 0.0
    z, n, p = 1.96, touched, caught / touched
    mid = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return max(0.0, mid - half), min(1.0, mid + half)


KEYS = ("shots", "spent", "won", "nets", "touches", "expected")


def _price_touches(rounds, rules):
    # Expected coins of a cannon's nets: every touch at the mean value of a touch of that kind.
    for r in rounds:
        touches = sum(k["touched"] for k in r["kinds"].values())
        value = lambda kind: rules.get(kind, (0, 0))[0] * rules.get(kind, (0, 0))[1]
        mean_touch = sum(k["touched"] * value(kind) for kind, k in r["kinds"].items()) / touches if touches else 0.0
        for c in r["cannons"].values():
            c["expected"] = c["touches"] * mean_touch * (c["spent"] / c["shots"] if c["shots"] else 0.0)


def _row(per):
    tot = {k: sum(p.get(k, 0) for p in per) for k in KEYS}
    ret, half = band([p["won"] for p in per], [p["spent"] for p in per])
    tot.update(ret=ret, half=half,
               exp=tot["expected"] / tot["spent"] if tot["spent"] else 0.0,
               tpn=tot["touches"] / tot["nets"] if tot["nets"] else 0.0)
    return tot


def _pace(rounds):
    # Shots and catches in each whole minute of the round, mean and spread over the rounds.
    # A last part-minute of at least half a minute counts, scaled to a minute (rounds end a little
    # short of their length: the menus before the round take the first seconds).
    per_minute = {}
    for r in rounds:
        marks = {int(round(p[0])): (p[0], p[4], p[5]) for p in r.get("timeline", [])}
        if "frames" in r and "shots" in r and "catches" in r:
            end = r["frames"] * FRAME_SECONDS
            marks.setdefault(int(60 * (end // 60 + 1)), (end, r["shots"], r["catches"]))
        prev = (0.0, 0, 0)
        for minute in range(1, 1000):
            p = marks.get(60 * minute)
            if p is None or p[0] - prev[0] < 30:
                break
            scale = 60.0 / (p[0] - prev[0])
            per_minute.setdefault(minute, []).append(((p[1] - prev[1]) * scale, (p[2] - prev[2]) * scale))
            prev = p
    out = []
    for minute in sorted(per_minute):
        v = per_minute[minute]
        shots, catches = [s for s, _ in v], [c for _, c in v]
        out.append({"minute": minute, "rounds": len(v),
                    "shots": statistics.mean(shots), "shots_sd": statistics.pstdev(shots),
                    "catches": statistics.mean(catches), "catches_sd": statistics.pstdev(catches)})
    return out


def summarise(rounds, rules):
    """Every figure of a set of rounds, as plain numbers (the tables, the charts and the comparison)."""
    _price_touches(rounds, rules)
    zero = dict.fromkeys(KEYS, 0)
    cannons = {c: _row([r["cannons"].get(c, zero) for r in rounds])
               for c in sorted({c for r in rounds for c in r["cannons"]})}
    total = lambda r: {k: sum(c.get(k, 0) for c in r["cannons"].values()) for k in KEYS}
    overall = _row([total(r) for r in rounds])
    kinds = {}
    for kind in sorted({k for r in rounds for k in r["kinds"]} | set(rules)):
        t = sum(r["kinds"].get(kind, {"touched": 0})["touched"] for r in rounds)
        c = sum(r["kinds"].get(kind, {"caught": 0})["caught"] for r in rounds)
        lo, hi = wilson(c, t)
        chance, factor, name = rules.get(kind, (0.0, 0.0, str(kind)))
        kinds[kind] = {"name": name, "touched": t, "caught": c, "rate": c / t if t else 0.0, "lo": lo, "hi": hi,
                       "design": chance, "factor": factor}
    per_round = []
    for r in rounds:
        tot = total(r)
        per_round.append({"seed": r.get("seed"), "ret": tot["won"] / tot["spent"] if tot["spent"] else 0.0,
                          "exp": tot["expected"] / tot["spent"] if tot["spent"] else 0.0})
    rets = [p["ret"] for p in per_round]
    spent = overall["spent"]
    return {
        "rounds": len(rounds), "overall": overall, "cannons": cannons, "kinds": kinds, "per_round": per_round,
        "spread": {"min": min(rets), "max": max(rets), "sd": statistics.pstdev(rets) if len(rets) > 1 else 0.0,
                   "under75": sum(1 for v in rets if v < 0.75)},
        "waves": (min(r.get("waves", 0) for r in rounds), max(r.get("waves", 0) for r in rounds)),
        "bombs": sum(r["bombs"] for r in rounds), "beam": sum(r["beam"] for r in rounds),
        "granted": sum(r.get("granted", 0) for r in rounds), "spent": spent,
        "pace": _pace(rounds),
        "has_timeline": all(r.get("timeline") for r in rounds),
    }


def coins_series(r):
    """(seconds, coins) of one round from its start to its end, for the coins-over-time chart."""
    pts = [(0.0, r.get("start", 0))] + [(p[0], p[1]) for p in r.get("timeline", [])]
    if "frames" in r and "end" in r:
        end_t = r["frames"] * FRAME_SECONDS
        if end_t > pts[-1][0]:
            pts.append((end_t, r["end"]))
    return pts


def sample_rounds(rounds, summary, count=5):
    """Indices of a few rounds across the spread: the worst, the quartiles, the median and the best."""
    order = sorted(range(len(rounds)), key=lambda i: summary["per_round"][i]["ret"])
    if len(order) <= count:
        return order
    picks = []
    for q in range(count):
        i = order[round(q * (len(order) - 1) / (count - 1))]
        if i not in picks:
            picks.append(i)
    return picks
