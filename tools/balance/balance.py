#!/usr/bin/env python3
"""Measures the catch return over many headless autoplay rounds and writes a report with charts.

Usage: balance.py [--size quick|full | --runs N] [--seconds 600] [--first-seed 1] [--jobs 6]
                  [--exe build/reefshot] [--extras] [--no-pack] [--json out.json]
                  [--report DIR | --no-report] [--tables DIR] [--against DIR] [--compare OLD.json] [--from NEW.json]

Each round is `reefshot --headless --autoplay --seconds S --seed N` in a fresh writable directory.
By default the autoplay's bought extras (energy gift, fish summon) are switched off, so the coins
won are the nets' own; bombs (the day's free one) are counted apart by the game. Reports per cannon
and overall: shots, coins spent, coins won by nets, fish touched per net, the realised return with
a 95 % band over the rounds, the expected return (every touch at its catch chance times mean
payout, free of the luck of the giants), and the catch rate per kind against its design chance.

The report folder (default build/balance-report) holds index.html and its charts. Two sets side by
side: `--against DIR` runs the same seeds again with the tables in DIR (files that replace the
build's configs/datas); `--compare OLD.json` sets a saved run (`--json`, say of another commit)
beside this one, and `--from NEW.json` takes this one from a saved run instead of playing it.
"""
import argparse, concurrent.futures, json, os, shutil, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import figures, report
from progress import Progress

SIZES = {"quick": 24, "full": 192}
TIMELINE_SECONDS = 10  # the running line's period; the per-minute pace needs a divisor of 60
DEBIAN_PYTHON = "/usr/bin/python3"


def use_debian_python_for_charts(argv):
    # Debian's matplotlib lives beside Debian's python; a shell's own python (pyenv, venv) lacks it.
    try:
        import matplotlib  # noqa: F401
        return
    except ImportError:
        pass
    if os.environ.get("REEFSHOT_BALANCE_REEXEC") or not os.path.exists(DEBIAN_PYTHON) \
            or os.path.realpath(sys.executable) == os.path.realpath(DEBIAN_PYTHON):
        return
    if subprocess.run([DEBIAN_PYTHON, "-c", "import matplotlib"], stderr=subprocess.DEVNULL).returncode == 0:
        os.environ["REEFSHOT_BALANCE_REEXEC"] = "1"
        os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON, os.path.abspath(__file__)] + argv)


def overlay_resources(base, tables, into):
    """A resource folder that is `base` with configs/datas files replaced by those in `tables`."""
    def mirror(src, dst, skip):
        os.makedirs(dst)
        for name in os.listdir(src):
            if name != skip:
                os.symlink(os.path.join(src, name), os.path.join(dst, name))
    root = os.path.join(into, "Resources")
    mirror(base, root, "configs")
    mirror(os.path.join(base, "configs"), os.path.join(root, "configs"), "datas")
    datas = os.path.join(root, "configs", "datas")
    mirror(os.path.join(base, "configs", "datas"), datas, None)
    for name in os.listdir(tables):
        if os.path.isfile(os.path.join(tables, name)):
            if os.path.lexists(os.path.join(datas, name)):
                os.remove(os.path.join(datas, name))  # the link, never the build's file
            shutil.copy(os.path.join(tables, name), os.path.join(datas, name))
    return root


def run_round(exe, seconds, seed, extras, no_pack, resources=None):
    env = dict(os.environ, REEFSHOT_TIMELINE=str(TIMELINE_SECONDS))
    if not extras:
        env["REEFSHOT_AUTOPLAY_NO_GIFT"] = "1"
        env["REEFSHOT_AUTOPLAY_NO_SUMMON"] = "1"
    cmd = [exe, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(seed)]
    cmd += (["--no-pack"] if no_pack else []) + (["--resources", resources] if resources else [])
    with tempfile.TemporaryDirectory() as writable:
        run = subprocess.run(cmd + ["--writable", writable], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        tail = run.stderr.strip().splitlines()[-3:]
        raise RuntimeError("seed %d: the game exited with %d%s" % (seed, run.returncode,
                                                                  "".join("\n  " + l for l in tail)))
    r = figures.parse(run.stdout)
    r["seed"] = seed
    return r


def commit_label():
    try:
        head = subprocess.run(["git", "-C", ROOT, "describe", "--always", "--dirty"], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""
    return head


def play(a, sets):
    """Plays every set's rounds on one pool, so a comparison finishes as soon as a single run would."""
    jobs = [(i, seed) for i, s in enumerate(sets) for seed in s["meta"]["seeds"]]
    bar = Progress(len(jobs))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = {pool.submit(run_round, a.exe, a.seconds, seed, a.extras, sets[i]["no_pack"],
                               sets[i]["resources"]): (i, seed) for i, seed in jobs}
        done = {}
        for f in concurrent.futures.as_completed(futures):
            done[futures[f]] = f.result()
            bar.step()
    for i, s in enumerate(sets):
        s["rounds"] = [done[(i, seed)] for seed in s["meta"]["seeds"]]


def load_saved(path):
    with open(path) as f:
        data = json.load(f)
    if isinstance(data, list):  # the older file: rounds only
        data = {"meta": {}, "rounds": data}
    ints = lambda d: {int(k): v for k, v in d.items()}
    for r in data["rounds"]:
        r["cannons"], r["kinds"] = ints(r["cannons"]), ints(r["kinds"])
    meta = data["meta"]
    meta.setdefault("seeds", [r.get("seed", i + 1) for i, r in enumerate(data["rounds"])])
    meta.setdefault("seconds", 0)
    meta.setdefault("label", os.path.splitext(os.path.basename(path))[0])
    meta["rules"] = {int(k): tuple(v) for k, v in meta.get("rules", {}).items()}
    return {"meta": meta, "rounds": data["rounds"]}


def print_tables(s):
    m, f = s["meta"], s["summary"]
    seeds = m["seeds"]
    print("%s: %d rounds of %g s, seeds %d..%d%s" % (m["label"], len(seeds), m["seconds"], seeds[0], seeds[-1],
                                                     ", extras on" if m.get("extras") else ", no gift or summon"))
    print("cannon   shots     spent   won(nets)  touch/net  return (95% band)   expected")
    row = lambda label, r: print("%-6s %7d %9d %11d %10.3f   %5.1f %% +- %4.1f   %5.1f %%" % (
        label, r["shots"], r["spent"], r["won"], r["tpn"], 100 * r["ret"], 100 * r["half"], 100 * r["exp"]))
    for c, r in f["cannons"].items():
        row(str(c), r)
    row("all", f["overall"])
    print("kind  touched  caught   rate   design")
    for k, r in f["kinds"].items():
        if r["touched"] or k in {k for rr in s["rounds"] for k in rr["kinds"]}:
            print("%4d %8d %7d %6.2f %% %6.2f %%" % (k, r["touched"], r["caught"], 100 * r["rate"], 100 * r["design"]))
    pct = lambda v: 100.0 * v / f["spent"] if f["spent"] else 0.0
    print("formation waves per round: min %d max %d" % tuple(f["waves"]))
    print("won by bombs %d (%.1f %% of spent), by the beam %d (%.1f %%); granted %d"
          % (f["bombs"], pct(f["bombs"]), f["beam"], pct(f["beam"]), f["granted"]))
    print("single rounds: %.1f %% to %.1f %% (sd %.1f points)" % (100 * f["spread"]["min"], 100 * f["spread"]["max"],
                                                                  100 * f["spread"]["sd"]))
    o = f["overall"]
    print("overall: return %.1f %% +- %.1f, expected %.1f %%, %.3f fish touched per net"
          % (100 * o["ret"], 100 * o["half"], 100 * o["exp"], o["tpn"]))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "reefshot"))
    ap.add_argument("--size", choices=sorted(SIZES), default="quick",
                    help="quick: %(quick)d rounds for an edit loop; full: %(full)d for a release" % SIZES)
    ap.add_argument("--runs", type=int, help="rounds to play (instead of --size)")
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--extras", action="store_true", help="leave the autoplay's gift and summon on")
    ap.add_argument("--no-pack", action="store_true",
                    help="read the plain files of the build's Resources (to try a data edit without repacking)")
    ap.add_argument("--tables", help="a folder of table files that replace the build's configs/datas for this run")
    ap.add_argument("--against", help="a second folder of tables, played on the same seeds and set beside the first")
    ap.add_argument("--compare", help="a saved run (--json) to set beside this one, e.g. of another commit")
    ap.add_argument("--from", dest="saved", help="take this run from a saved --json file instead of playing it")
    ap.add_argument("--label", help="this run's name in the report")
    ap.add_argument("--json", help="write this run's rounds here (for a later --compare)")
    ap.add_argument("--report", default=os.path.join(ROOT, "build", "balance-report"), help="the report folder")
    ap.add_argument("--no-report", action="store_true")
    a = ap.parse_args(argv)
    if a.against and (a.compare or a.saved):
        ap.error("--against plays two table sets; it does not mix with --compare or --from")
    if not a.no_report:
        use_debian_python_for_charts(argv)

    runs = a.runs or SIZES[a.size]
    seeds = list(range(a.first_seed, a.first_seed + runs))
    base = os.path.join(os.path.dirname(os.path.abspath(a.exe)), "Resources")
    if not os.path.isdir(base):
        base = os.path.join(ROOT, "Resources")
    commit = commit_label()
    scratch = tempfile.mkdtemp(prefix="balance-")
    try:
        sets = []
        if a.saved:
            sets.append(load_saved(a.saved))
        else:
            for i, tables in enumerate([a.tables] + ([a.against] if a.against else [])):
                # Both sides of a table comparison read plain files, so only the tables differ.
                resources = overlay_resources(base, tables, os.path.join(scratch, str(i))) if tables else None
                if a.against and not resources:
                    resources = base
                if i == 0 and a.label:
                    label = a.label
                elif tables:
                    label = os.path.basename(os.path.normpath(tables))
                else:  # beside edited tables the build's are the shipped ones; beside a saved run, a commit
                    label = "shipped tables" if a.against else (commit or "this run")
                rules = figures.load_rules(os.path.join(resources or base, "configs", "datas"))
                sets.append({"meta": {"label": label, "seeds": seeds, "seconds": a.seconds, "extras": a.extras,
                                      "commit": commit, "tables": tables or "the build's own", "rules": rules},
                             "no_pack": a.no_pack or bool(resources), "resources": resources})
            play(a, sets)
        if a.compare:
            sets.insert(0, load_saved(a.compare))
            if sets[0]["meta"]["label"] == sets[1]["meta"]["label"]:
                sets[0]["meta"]["label"] += " (saved)"
        for s in sets:
            if not s["meta"]["rules"]:  # a saved run from before the rules were kept: today's tables
                s["meta"]["rules"] = figures.load_rules(os.path.join(base, "configs", "datas"))
            s["summary"] = figures.summarise(s["rounds"], s["meta"]["rules"])
            s["label"] = s["meta"]["label"]
        if a.json and not a.saved:
            with open(a.json, "w") as f:
                mine = sets[1] if a.compare else sets[0]  # this run, not the saved one nor the --against set
                json.dump({"meta": mine["meta"], "rounds": mine["rounds"]}, f)
        for s in sets:
            print_tables(s)
        if not a.no_report:
            drawn = report.write(a.report, sets)
            print("report: %s" % os.path.join(a.report, "index.html"))
            if not drawn:
                print("report: no charts; %s" % report.CHARTS_HINT)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (RuntimeError, OSError) as e:
        sys.exit("\nbalance: %s" % e)
