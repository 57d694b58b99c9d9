"""Writes the report folder: index.html with its charts beside it, readable offline from any browser."""
import html, os

import compare

CHARTS_HINT = ("charts need python3-matplotlib from Debian: run `bash scripts/setup.sh`, then the runner "
               "again (it uses /usr/bin/python3 for them)")


def _charts():
    try:
        import charts
        return charts
    except ImportError:
        return None


def _pct(v, half=None):
    return "%.1f %%" % (100 * v) + ("" if half is None else " &plusmn; %.1f" % (100 * half))


def _table(head, rows):
    out = ["<table><tr>" + "".join("<th>%s</th>" % h for h in head) + "</tr>"]
    for r in rows:
        out.append("<tr>" + "".join("<td>%s</td>" % c for c in r) + "</tr>")
    return "\n".join(out + ["</table>"])


def _headline(sets):
    head = ["", *[html.escape(s["label"]) for s in sets]]
    pick = [
        ("rounds", lambda s: "%d &times; %g s" % (s["summary"]["rounds"], s["meta"]["seconds"])),
        ("seeds", lambda s: "%d..%d" % (s["meta"]["seeds"][0], s["meta"]["seeds"][-1])),
        ("tables", lambda s: html.escape(s["meta"].get("tables", ""))),
        ("commit", lambda s: html.escape(s["meta"].get("commit", ""))),
        ("return (95 % band)", lambda s: "<b>%s</b>" % _pct(s["summary"]["overall"]["ret"], s["summary"]["overall"]["half"])),
        ("expected", lambda s: _pct(s["summary"]["overall"]["exp"])),
        ("fish touched per net", lambda s: "%.3f" % s["summary"]["overall"]["tpn"]),
        ("single rounds", lambda s: "%s to %s (sd %.1f points, %d under 75 %%)"
         % (_pct(s["summary"]["spread"]["min"]), _pct(s["summary"]["spread"]["max"]),
            100 * s["summary"]["spread"]["sd"], s["summary"]["spread"]["under75"])),
        ("won by bombs / beam", lambda s: "%d / %d" % (s["summary"]["bombs"], s["summary"]["beam"])),
        ("formation waves a round", lambda s: "%d to %d" % tuple(s["summary"]["waves"])),
    ]
    return _table(head, [[name] + [f(s) for s in sets] for name, f in pick])


def _cannon_table(sets):
    head = ["cannon"]
    for s in sets:
        tag = "" if len(sets) == 1 else " (%s)" % html.escape(s["label"])
        head += ["shots" + tag, "touch/net" + tag, "return" + tag, "expected" + tag]
    rows = []
    for c in sorted({c for s in sets for c in s["summary"]["cannons"]}):
        row = [str(c)]
        for s in sets:
            r = s["summary"]["cannons"].get(c)
            row += ["%d" % r["shots"], "%.3f" % r["tpn"], _pct(r["ret"], r["half"]), _pct(r["exp"])] if r else ["&ndash;"] * 4
        rows.append(row)
    return _table(head, rows)


def _kind_table(sets):
    head = ["kind", "name"]
    for s in sets:
        tag = "" if len(sets) == 1 else " (%s)" % html.escape(s["label"])
        head += ["touched" + tag, "caught" + tag, "rate" + tag, "table" + tag]
    rows = []
    for k in sorted({k for s in sets for k in s["summary"]["kinds"]}):
        name = next(s["summary"]["kinds"][k]["name"] for s in sets if k in s["summary"]["kinds"])
        row = [str(k), html.escape(name)]
        for s in sets:
            r = s["summary"]["kinds"].get(k)
            row += ["%d" % r["touched"], "%d" % r["caught"], "%.2f %%" % (100 * r["rate"]),
                    "%.2f %%" % (100 * r["design"])] if r else ["&ndash;"] * 4
        rows.append(row)
    return _table(head, rows)


def _pace_table(sets):
    head = ["minute"] + ["shots / catches (%s)" % html.escape(s["label"]) for s in sets]
    minutes = sorted({p["minute"] for s in sets for p in s["summary"]["pace"]})
    rows = []
    for m in minutes:
        row = [str(m)]
        for s in sets:
            p = next((p for p in s["summary"]["pace"] if p["minute"] == m), None)
            row.append("%.1f / %.1f" % (p["shots"], p["catches"]) if p else "&ndash;")
        rows.append(row)
    return _table(head, rows)


def _changes(lines):
    return "<div class=changes><b>What changed</b><ul>%s</ul></div>" % "".join(
        "<li>%s</li>" % html.escape(l) for l in lines)


STYLE = """body{font-family:sans-serif;max-width:1250px;margin:1em auto;color:#222}
table{border-collapse:collapse;margin:.5em 0 1.5em}td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}
th{background:#eef}td:first-child{text-align:left}img{max-width:100%;border:1px solid #ddd}
.changes{background:#fff6e0;border-left:4px solid #e4572e;padding:.3em 1em;margin:.5em 0}
.note{color:#a00}details{margin-bottom:1.5em}"""


def write(folder, sets):
    """Writes `folder`/index.html and its charts for one set of rounds, or two side by side.
    Returns the charts drawn (none when the plotting library is missing)."""
    os.makedirs(folder, exist_ok=True)
    charts = _charts()
    triples = [(s["label"], s["summary"], s["rounds"]) for s in sets]
    drawn = set()
    if charts:
        for name, draw in charts.CHARTS:
            if name in ("coins.png", "pace.png") and not all(s["summary"]["has_timeline"] for s in sets):
                continue  # a game too old to print its timeline: those two charts have no data
            draw(triples, os.path.join(folder, name))
            drawn.add(name)
    two = len(sets) == 2
    a, b = (sets[0]["summary"], sets[1]["summary"]) if two else (None, None)
    title = "Balance: " + " vs ".join(html.escape(s["label"]) for s in sets)
    parts = ["<!doctype html><html><head><meta charset=utf-8><title>%s</title><style>%s</style></head><body>"
             % (title, STYLE), "<h1>%s</h1>" % title]
    if not charts:
        parts.append("<p class=note>No charts: %s.</p>" % html.escape(CHARTS_HINT))
    parts.append(_headline(sets))
    parts.append("<p>Return is the coins won by nets over the coins spent on shots, with a 95 % band from the "
                 "spread between rounds; expected prices every fish touched at its table chance times its mean "
                 "payout, free of the luck of the giants. The designed band is 90&ndash;97 %.</p>")

    def section(heading, chart, changes, table):
        parts.append("<h2>%s</h2>" % heading)
        if chart in drawn:
            parts.append('<img src="%s" alt="%s">' % (chart, heading))
        elif charts and chart in ("coins.png", "pace.png"):
            parts.append("<p class=note>No timeline in these rounds' output (a game built before it was "
                         "printed).</p>")
        if two:
            parts.append(_changes(changes()))
        if table:
            parts.append("<details%s><summary>table</summary>%s</details>" % ("" if charts else " open", table))

    section("Return over single rounds", "return.png", lambda: compare.return_changes(a, b), None)
    section("Return per cannon", "cannons.png", lambda: compare.cannon_changes(a, b), _cannon_table(sets))
    section("Catch rate per kind", "kinds.png", lambda: compare.kind_changes(a, b), _kind_table(sets))
    section("Coins over time, sample rounds", "coins.png",
            lambda: compare.coins_changes(sets[0]["rounds"], sets[1]["rounds"]), None)
    section("Shots and catches per minute", "pace.png", lambda: compare.pace_changes(a, b), _pace_table(sets))
    parts.append("</body></html>")
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write("\n".join(parts))
    return drawn
