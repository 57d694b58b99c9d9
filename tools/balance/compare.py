"""What moved between two sets of rounds, figure by figure, told apart from the noise of the rounds."""
import math


def _moved(a, ha, b, hb):
    # Two independent estimates with 95 % half-widths: the difference is real past their combined width.
    return abs(b - a) > math.sqrt(ha * ha + hb * hb)


def _pct(v):
    return "%.1f %%" % (100 * v)


def _delta(a, b):
    return "%+.1f points" % (100 * (b - a))


def return_changes(sa, sb):
    oa, ob = sa["overall"], sb["overall"]
    verdict = "beyond the noise" if _moved(oa["ret"], oa["half"], ob["ret"], ob["half"]) else "within the noise"
    lines = ["return %s -> %s (%s, %s); expected %s -> %s (%s)"
             % (_pct(oa["ret"]), _pct(ob["ret"]), _delta(oa["ret"], ob["ret"]), verdict,
                _pct(oa["exp"]), _pct(ob["exp"]), _delta(oa["exp"], ob["exp"])),
             "single rounds %s..%s -> %s..%s; fish touched per net %.3f -> %.3f"
             % (_pct(sa["spread"]["min"]), _pct(sa["spread"]["max"]), _pct(sb["spread"]["min"]),
                _pct(sb["spread"]["max"]), oa["tpn"], ob["tpn"])]
    return lines


def cannon_changes(sa, sb):
    lines = []
    for c in sorted(set(sa["cannons"]) | set(sb["cannons"])):
        a, b = sa["cannons"].get(c), sb["cannons"].get(c)
        if not a or not b:
            lines.append("cannon %d only in %s" % (c, "the first set" if a else "the second set"))
            continue
        verdict = "beyond the noise" if _moved(a["ret"], a["half"], b["ret"], b["half"]) else "within the noise"
        lines.append("cannon %d: return %s -> %s (%s), expected %s -> %s (%s)"
                     % (c, _pct(a["ret"]), _pct(b["ret"]), verdict, _pct(a["exp"]), _pct(b["exp"]),
                        _delta(a["exp"], b["exp"])))
    return lines


def kind_changes(sa, sb):
    lines = []
    for k in sorted(set(sa["kinds"]) | set(sb["kinds"])):
        a, b = sa["kinds"].get(k), sb["kinds"].get(k)
        if not a or not b:
            lines.append("kind %d only in %s" % (k, "the first set" if a else "the second set"))
            continue
        name = b["name"]
        if abs(a["design"] - b["design"]) > 1e-9 or a["factor"] != b["factor"]:
            lines.append("%d %s: table chance %.2f %% -> %.2f %%, mean factor %g -> %g; measured %.2f %% -> %.2f %%"
                         % (k, name, 100 * a["design"], 100 * b["design"], a["factor"], b["factor"],
                            100 * a["rate"], 100 * b["rate"]))
        elif a["touched"] and b["touched"] and (b["lo"] > a["hi"] or a["lo"] > b["hi"]):
            lines.append("%d %s: same table, measured %.2f %% -> %.2f %% (past both intervals)"
                         % (k, name, 100 * a["rate"], 100 * b["rate"]))
    return lines or ["no kind's table chance or measured catch rate changed"]


def coins_changes(ra, rb):
    end = lambda rs: sorted(r.get("end", 0) for r in rs)
    ea, eb = end(ra), end(rb)
    med = lambda v: v[len(v) // 2] if v else 0
    return ["median coins at the end %d -> %d; lowest %d -> %d; highest %d -> %d"
            % (med(ea), med(eb), ea[0] if ea else 0, eb[0] if eb else 0, ea[-1] if ea else 0, eb[-1] if eb else 0)]


def pace_changes(sa, sb):
    mean = lambda s, key: (sum(p[key] for p in s["pace"]) / len(s["pace"])) if s["pace"] else 0.0
    return ["shots a minute %.1f -> %.1f; catches a minute %.1f -> %.1f"
            % (mean(sa, "shots"), mean(sb, "shots"), mean(sa, "catches"), mean(sb, "catches"))]
