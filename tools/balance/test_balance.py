"""The balance runner's reading, sums, comparison and report on canned round output (no game run)."""
import contextlib, io, json, os, sys, tempfile, unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance, compare, figures, report

# A round as the game prints it with REEFSHOT_TIMELINE=30, cut to the lines the runner reads.
ROUND = """\
timeline: t 30.0 coins 9500 spent 1000 won 500 shots 80 catches 6
timeline: t 60.0 coins 9200 spent 2000 won 1200 shots 170 catches 14
timeline: t 90.0 coins -40 spent 3000 won 2000 shots 250 catches 20
== round summary
frames: 6300
shots: 270
coins spent: 3200
coins won: 2400
coins granted: 500 login=500
coins: start 10000 end 9700
ledger: balanced
won by: nets 2400 bombs 0 beam 0
cannon 1: shots 200 spent 2000 nets 200 touches 300 won 1800
cannon 2: shots 70 spent 1200 nets 70 touches 90 won 600
kind 1001: touched 300 caught 45
kind 1016: touched 90 caught 1
catches: 46 in 2 kinds
formation waves: 1
"""

def slurp(path):
    with open(path) as f:
        return f.read()


RULES = {1001: (0.15, 4.0, "Needlefish"), 1016: (0.0072, 90.0, "Whale Shark")}


def round_text(won1=1800, won2=600, caught=45):
    return ROUND.replace("won 1800", "won %d" % won1).replace("won 600\n", "won %d\n" % won2) \
        .replace("caught 45", "caught %d" % caught).replace("nets 2400", "nets %d" % (won1 + won2))


def rounds(texts):
    out = []
    for i, t in enumerate(texts):
        r = figures.parse(t)
        r["seed"] = i + 1
        out.append(r)
    return out


class ParseAndSum(unittest.TestCase):
    def test_reads_the_summary_and_the_timeline(self):
        r = figures.parse(ROUND)
        self.assertEqual(r["cannons"][2], {"shots": 70, "spent": 1200, "nets": 70, "touches": 90, "won": 600})
        self.assertEqual(r["kinds"][1016], {"touched": 90, "caught": 1})
        self.assertEqual((r["start"], r["end"], r["frames"], r["shots"], r["catches"]), (10000, 9700, 6300, 270, 46))
        self.assertEqual(r["timeline"][2], [90.0, -40, 3000, 2000, 250, 20])  # coins can dip below zero

    def test_output_without_balance_lines_is_refused(self):
        with self.assertRaises(RuntimeError):
            figures.parse("== round summary\nshots: 3\n")

    def test_return_and_expected_by_hand(self):
        s = figures.summarise(rounds([round_text(1800, 600), round_text(2200, 1000)]), RULES)
        self.assertAlmostEqual(s["overall"]["ret"], (2400 + 3200) / 6400)
        self.assertAlmostEqual(s["cannons"][1]["ret"], 4000 / 4000)
        self.assertAlmostEqual(s["cannons"][1]["tpn"], 1.5)
        # Every touch at its kind's mean value: (300 x 0.15 x 4 + 90 x 0.0072 x 90) / 390 shots' worth.
        touch = (300 * 0.15 * 4 + 90 * 0.0072 * 90) / 390
        self.assertAlmostEqual(s["overall"]["exp"], touch * (300 * 10 + 90 * 1200 / 70) / 3200)
        self.assertEqual([round(p["ret"], 4) for p in s["per_round"]], [0.75, 1.0])
        self.assertEqual((s["spread"]["min"], s["spread"]["max"]), (0.75, 1.0))
        self.assertAlmostEqual(s["kinds"][1001]["rate"], 0.15)
        self.assertLess(s["kinds"][1016]["lo"], 1 / 90)
        self.assertGreater(s["kinds"][1016]["hi"], 1 / 90)

    def test_pace_per_minute(self):
        # Minute 1 from the 60 s mark; the round ends at 105 s, so its 45 s part-minute is scaled up.
        pace = figures.summarise(rounds([ROUND]), RULES)["pace"]
        self.assertEqual([p["minute"] for p in pace], [1, 2])
        self.assertAlmostEqual(pace[0]["shots"], 170)
        self.assertAlmostEqual(pace[1]["shots"], (270 - 170) * 60 / 45)
        self.assertAlmostEqual(pace[1]["catches"], (46 - 14) * 60 / 45)

    def test_a_game_without_timeline_has_no_pace(self):
        old = "\n".join(l for l in ROUND.splitlines() if not l.startswith("timeline"))
        s = figures.summarise(rounds([old]), RULES)
        self.assertFalse(s["has_timeline"])
        self.assertEqual(figures.coins_series(rounds([old])[0]), [(0.0, 10000), (105.0, 9700)])


class Comparison(unittest.TestCase):
    def summaries(self, rules_b, won_b=(1800, 600)):
        a = figures.summarise(rounds([round_text(), round_text(1700, 650), round_text(1900, 550)]), RULES)
        b = figures.summarise(rounds([round_text(*won_b), round_text(won_b[0] - 100, won_b[1] + 50),
                                      round_text(won_b[0] + 100, won_b[1] - 50)]), rules_b)
        return a, b

    def test_a_changed_table_chance_is_named_for_that_kind_only(self):
        changed = {**RULES, 1016: (0.0108, 90.0, "Whale Shark")}
        a, b = self.summaries(changed)
        lines = compare.kind_changes(a, b)
        self.assertEqual(len(lines), 1)
        self.assertIn("1016 Whale Shark: table chance 0.72 % -> 1.08 %", lines[0])

    def test_same_tables_same_rounds_change_nothing(self):
        a, b = self.summaries(RULES)
        self.assertEqual(compare.kind_changes(a, b), ["no kind's table chance or measured catch rate changed"])
        self.assertTrue(all("within the noise" in l for l in compare.cannon_changes(a, b)))

    def test_a_return_past_the_noise_is_told_so(self):
        a, b = self.summaries(RULES, won_b=(3000, 1100))
        self.assertIn("beyond the noise", compare.return_changes(a, b)[0])


class Runner(unittest.TestCase):
    def test_overlay_replaces_only_the_given_tables(self):
        with tempfile.TemporaryDirectory() as tmp:
            base = os.path.join(tmp, "Resources")
            os.makedirs(os.path.join(base, "configs", "datas"))
            os.makedirs(os.path.join(base, "image"))
            for name, text in (("FishModel.txt", "shipped"), ("RoomModel.txt", "room")):
                with open(os.path.join(base, "configs", "datas", name), "w") as f:
                    f.write(text)
            tables = os.path.join(tmp, "edit")
            os.makedirs(tables)
            with open(os.path.join(tables, "FishModel.txt"), "w") as f:
                f.write("edited")
            root = balance.overlay_resources(base, tables, os.path.join(tmp, "run"))
            read = lambda name: slurp(os.path.join(root, "configs", "datas", name))
            self.assertEqual((read("FishModel.txt"), read("RoomModel.txt")), ("edited", "room"))
            self.assertTrue(os.path.isdir(os.path.join(root, "image")))
            # The build's own file is left alone.
            self.assertEqual(slurp(os.path.join(base, "configs", "datas", "FishModel.txt")), "shipped")

    def test_a_saved_run_in_the_older_list_form_loads(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "old.json")
            with open(path, "w") as f:
                json.dump(rounds([ROUND]), f)  # cannon and kind keys turn into strings
            saved = balance.load_saved(path)
            self.assertIn(1, saved["rounds"][0]["cannons"])
            self.assertEqual(saved["meta"]["seeds"], [1])
            figures.summarise(saved["rounds"], RULES)


class Report(unittest.TestCase):
    def sets(self, texts_b=None):
        out = []
        for label, texts in (("shipped", [ROUND, round_text(2000, 700)]), ("edit", texts_b)):
            if texts is None:
                continue
            rs = rounds(texts)
            out.append({"label": label, "rounds": rs, "summary": figures.summarise(rs, RULES),
                        "meta": {"label": label, "seeds": [1, 2], "seconds": 105, "rules": RULES}})
        return out

    def test_without_the_plotting_library_the_tables_and_the_hint_remain(self):
        with tempfile.TemporaryDirectory() as tmp, mock.patch.dict(sys.modules, {"charts": None}):
            self.assertEqual(report.write(tmp, self.sets()), set())
            page = slurp(os.path.join(tmp, "index.html"))
            self.assertEqual(os.listdir(tmp), ["index.html"])
            self.assertIn("python3-matplotlib", page)
            self.assertIn("Needlefish", page)

    @unittest.skipUnless(report._charts(), "python3-matplotlib not installed")
    def test_a_comparison_draws_every_chart_and_says_what_changed(self):
        with tempfile.TemporaryDirectory() as tmp:
            drawn = report.write(tmp, self.sets([round_text(2600, 900), round_text(2500, 800)]))
            self.assertEqual(drawn, {"return.png", "cannons.png", "kinds.png", "coins.png", "pace.png"})
            page = slurp(os.path.join(tmp, "index.html"))
            for name in drawn:
                self.assertIn('src="%s"' % name, page)
            self.assertEqual(page.count("What changed"), 5)
            self.assertNotIn("http", page)  # opens offline

    @unittest.skipUnless(report._charts(), "python3-matplotlib not installed")
    def test_rounds_without_timeline_skip_only_the_time_charts(self):
        old = "\n".join(l for l in ROUND.splitlines() if not l.startswith("timeline"))
        with tempfile.TemporaryDirectory() as tmp:
            self.assertEqual(report.write(tmp, self.sets([old, old])), {"return.png", "cannons.png", "kinds.png"})


class Tables(unittest.TestCase):
    def test_printed_tables_keep_their_lines(self):
        rs = rounds([ROUND, round_text(2000, 700)])
        s = {"meta": {"label": "shipped", "seeds": [1, 2], "seconds": 105}, "rounds": rs,
             "summary": figures.summarise(rs, RULES)}
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            balance.print_tables(s)
        text = out.getvalue()
        self.assertIn("all        540      6400        5100", text)
        self.assertIn("1001      600      90  15.00 %  15.00 %", text)
        self.assertIn("overall: return 79.7 % +-", text)


EXE = os.path.join(balance.ROOT, "build", "reefshot")


@unittest.skipUnless(os.access(EXE, os.X_OK), "the game is not built")
class LiveRound(unittest.TestCase):
    def test_the_game_prints_what_the_runner_reads(self):
        # A short real round: the game's running line and summary must still match the parser.
        r = balance.run_round(EXE, 45, 1, extras=False, no_pack=False)
        self.assertEqual([p[0] for p in r["timeline"]], [10.0, 20.0, 30.0, 40.0])
        shots = [p[4] for p in r["timeline"]] + [r["shots"]]
        self.assertEqual(shots, sorted(shots))
        self.assertGreater(r["shots"], 0)
        self.assertEqual(r["nets"], sum(c["won"] for c in r["cannons"].values()))


if __name__ == "__main__":
    unittest.main()
