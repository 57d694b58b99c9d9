#pragma once
// What the help screen says about each fish, read from the tables: its picture, name, what a catch
// pays as a multiple of the shot that netted it, and how often a touched fish is caught.
#include <string>
#include <vector>

struct FishModel;

namespace fishguide {

enum class Chance { High, Medium, Low };

struct Row {
    int kind = 0;
    std::string name;
    std::string frame; ///< the first swimming frame
    int payoutMin = 0; ///< shots' worth, rounded down
    int payoutMax = 0;
    Chance chance = Chance::Low;
};

/// From a kind's catch probability (rolled against [0, 1.5)): high from 0.1 (one touch in 15 or
/// better), medium from 0.04, low below.
Chance chanceOf(float defeatProbability);
/// A catch pays 10 x cannon x factor while a shot costs room rate x cannon, so the cannon cancels.
Row rowFor(const FishModel& fish, int roomRate);
/// The kinds room 1 plays (all kinds in the table when the room lists none), cheapest first.
std::vector<Row> rows();

/// "x4", "x30-40" (with a real times sign and dash).
std::string payoutText(const Row& row);
/// The localized "high", "medium" or "low".
std::string chanceText(Chance chance);

} // namespace fishguide
