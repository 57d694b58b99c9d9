"""The report's charts, one PNG each; a second set of rounds is drawn beside the first in its own colour."""
import matplotlib

matplotlib.use("Agg")  # files only: no display on build machines
import matplotlib.pyplot as plt
from matplotlib.ticker import MaxNLocator

from figures import coins_series, sample_rounds

BAND = (0.90, 0.97)
COLOURS = ("#1f77b4", "#e4572e")


def _save(fig, path):
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def _tag(sets, label, text):
    # One set needs no name in its legend; two need to be told apart.
    return text if len(sets) == 1 else "%s: %s" % (label, text)


def _band(ax, vertical=False):
    # Drawn over the bars, with its edges, so it stays visible where the bars are tall.
    span, edge = (ax.axvspan, ax.axvline) if vertical else (ax.axhspan, ax.axhline)
    span(100 * BAND[0], 100 * BAND[1], color="#2ca02c", alpha=0.15, zorder=2.5, label="designed band 90-97 %")
    for v in BAND:
        edge(100 * v, color="#2ca02c", linewidth=1, zorder=2.5)


def return_distribution(sets, path):
    fig, ax = plt.subplots(figsize=(8, 4.2))
    _band(ax, vertical=True)
    rets = [[100 * p["ret"] for p in s["per_round"]] for _, s, _ in sets]
    # Bins on round figures, wider for few rounds so the bars are not single rounds.
    width = 5.0 if max(len(r) for r in rets) < 60 else 2.5
    lo = width * (min(min(r) for r in rets) // width)
    hi = width * (max(max(r) for r in rets) // width + 1)
    bins = [lo + width * i for i in range(int(round((hi - lo) / width)) + 1)]
    for (label, s, _), r, colour in zip(sets, rets, COLOURS):
        ax.hist(r, bins=bins, histtype="stepfilled" if len(sets) == 1 else "step", linewidth=2,
                color=colour, alpha=0.55 if len(sets) == 1 else 1.0, label=_tag(sets, label, "%d rounds" % len(r)))
        ax.axvline(100 * s["overall"]["exp"], color=colour, linestyle="--", linewidth=2,
                   label=_tag(sets, label, "expected %.1f %%" % (100 * s["overall"]["exp"])))
        ax.axvline(100 * s["overall"]["ret"], color=colour, linestyle=":", linewidth=2,
                   label=_tag(sets, label, "measured over all rounds %.1f %% +- %.1f"
                                            % (100 * s["overall"]["ret"], 100 * s["overall"]["half"])))
    ax.yaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_xlabel("return of a round: coins won by nets / coins spent (%)")
    ax.set_ylabel("rounds")
    ax.set_title("Return over single rounds")
    ax.legend(fontsize=8, loc="upper right")
    _save(fig, path)


def return_per_cannon(sets, path):
    fig, ax = plt.subplots(figsize=(8, 4.2))
    _band(ax)
    cannons = sorted({c for _, s, _ in sets for c in s["cannons"]})
    width = 0.8 / len(sets)
    for i, ((label, s, _), colour) in enumerate(zip(sets, COLOURS)):
        xs = [c + (i - (len(sets) - 1) / 2) * width for c in cannons if c in s["cannons"]]
        rows = [s["cannons"][c] for c in cannons if c in s["cannons"]]
        ax.bar(xs, [100 * r["ret"] for r in rows], width, yerr=[100 * r["half"] for r in rows], capsize=3,
               color=colour, alpha=0.75, label=_tag(sets, label, "measured (95 % band)"))
        ax.scatter(xs, [100 * r["exp"] for r in rows], marker="D", color="black", zorder=3, s=18,
                   label="expected" if i == 0 else None)
    ax.set_xticks(cannons)
    ax.set_xlabel("cannon")
    ax.set_ylabel("return (%)")
    low = min(100 * (r["ret"] - r["half"]) for _, s, _ in sets for r in s["cannons"].values())
    high = max(100 * (r["ret"] + r["half"]) for _, s, _ in sets for r in s["cannons"].values())
    ax.set_ylim(max(0, min(80, low - 5)), high + 0.15 * (high - low))  # headroom for the legend
    ax.set_title("Return per cannon")
    ax.legend(fontsize=8, loc="upper left", ncol=3 if len(sets) == 1 else 2)
    _save(fig, path)


def catch_rate_per_kind(sets, path):
    fig, ax = plt.subplots(figsize=(10, 4.6))
    kinds = sorted({k for _, s, _ in sets for k in s["kinds"]})
    width = 0.8 / len(sets)
    for i, ((label, s, _), colour) in enumerate(zip(sets, COLOURS)):
        off = (i - (len(sets) - 1) / 2) * width
        xs = [j + off for j, k in enumerate(kinds) if k in s["kinds"] and s["kinds"][k]["touched"]]
        rows = [s["kinds"][k] for k in kinds if k in s["kinds"] and s["kinds"][k]["touched"]]
        rate = [100 * r["rate"] for r in rows]
        ax.errorbar(xs, rate, yerr=[[v - 100 * r["lo"] for v, r in zip(rate, rows)],
                                    [100 * r["hi"] - v for v, r in zip(rate, rows)]],
                    fmt="o", color=colour, capsize=2, markersize=4,
                    label=_tag(sets, label, "measured (95 % interval)"))
        dx = [j + off for j, k in enumerate(kinds) if k in s["kinds"]]
        ax.scatter(dx, [100 * s["kinds"][k]["design"] for k in kinds if k in s["kinds"]], marker="_", s=220,
                   color="black" if i == 0 else colour, linewidths=2, zorder=3,
                   label=_tag(sets, label, "table chance"))
    ax.set_yscale("log")
    ax.set_xticks(range(len(kinds)))
    names = {k: s["kinds"][k]["name"] for _, s, _ in sets for k in s["kinds"]}
    ax.set_xticklabels(["%d %s" % (k, names[k]) for k in kinds], rotation=60, ha="right", fontsize=7)
    ax.set_ylabel("catch rate per touch (%, log scale)")
    ax.set_title("Catch rate per kind against the table")
    ax.legend(fontsize=8)
    _save(fig, path)


def coins_over_time(sets, path):
    fig, axes = plt.subplots(1, len(sets), figsize=(8 if len(sets) == 1 else 12, 4.2), sharey=True, squeeze=False)
    # The same seeds in every panel, picked by their spread in the first set, so the panels compare.
    picks = sample_rounds(sets[0][2], sets[0][1])
    seeds = [sets[0][2][i].get("seed") for i in picks]
    for ax, (label, s, rounds) in zip(axes[0], sets):
        by_seed = {r.get("seed"): (r, p) for r, p in zip(rounds, s["per_round"])}
        for seed in seeds:
            if seed not in by_seed:
                continue
            r, p = by_seed[seed]
            pts = coins_series(r)
            ax.plot([t / 60 for t, _ in pts], [c for _, c in pts], linewidth=1.5,
                    label="seed %s: return %.0f %%" % (seed, 100 * p["ret"]))
        start = rounds[0].get("start") if rounds else None
        if start is not None:
            ax.axhline(start, color="grey", linewidth=0.8, linestyle="--")
        ax.set_xlabel("minutes into the round")
        ax.set_title("Coins over time: %s" % label if len(sets) > 1 else "Coins over time, sample rounds")
        ax.legend(fontsize=8)
    axes[0][0].set_ylabel("player's coins")
    _save(fig, path)


def pace(sets, path):
    fig, axes = plt.subplots(1, 2, figsize=(10, 3.8))
    for (label, s, _), colour in zip(sets, COLOURS):
        minutes = [p["minute"] for p in s["pace"]]
        for ax, key in zip(axes, ("shots", "catches")):
            mean = [p[key] for p in s["pace"]]
            sd = [p[key + "_sd"] for p in s["pace"]]
            ax.plot(minutes, mean, marker="o", color=colour, label=_tag(sets, label, "mean"))
            ax.fill_between(minutes, [m - d for m, d in zip(mean, sd)], [m + d for m, d in zip(mean, sd)],
                            color=colour, alpha=0.15, label=_tag(sets, label, "+- 1 sd over rounds"))
    for ax, key in zip(axes, ("shots", "catches")):
        ax.set_xlabel("minute of the round")
        ax.set_ylabel("%s in that minute" % key)
        ax.set_title("%s per minute" % key.capitalize())
        ax.set_ylim(0, None)
        ax.legend(fontsize=8)
    _save(fig, path)


CHARTS = (
    ("return.png", return_distribution),
    ("cannons.png", return_per_cannon),
    ("kinds.png", catch_rate_per_kind),
    ("coins.png", coins_over_time),
    ("pace.png", pace),
)
