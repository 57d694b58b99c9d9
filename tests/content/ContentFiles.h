#pragma once

// Direct readers of the authored data under Resources/configs, independent of the game's loaders,
// so the content can be checked on its own terms (and the loaders checked against it elsewhere).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

namespace content {

// Design space the paths are drawn for; the files store points in a 5000 x 5000 space.
constexpr double kDesignWidth = 1136.0;
constexpr double kDesignHeight = 640.0;

std::string configPath(const std::string& relative);
bool readFile(const std::string& path, std::string& out);

// Parses one of the JSON tables; false when the file is missing, not JSON or not an array.
bool loadTable(const std::string& fileName, rapidjson::Document& doc);

// Rows of a table keyed by their id field ("id", or "roomId" for rooms).
std::map<int, const rapidjson::Value*> rowsById(const rapidjson::Document& doc, const char* key = "id");

int intField(const rapidjson::Value& row, const char* key, int fallback = 0);
double numField(const rapidjson::Value& row, const char* key, double fallback = 0.0);
std::string strField(const rapidjson::Value& row, const char* key);

// The game's own splitting rules: "a|b|c" lists and "a_b" pairs, pieces read like atoi.
std::vector<int> splitList(const std::string& text, char sep = '|');
std::pair<int, int> splitPair(const std::string& text);

struct Point {
    double x = 0, y = 0;
};

// A path in design points (already scaled from the 5000 space).
using Path = std::vector<Point>;

// Free paths as loaded (after the loader's thinning), in file order; false if the file is unreadable.
bool loadFreePaths(std::vector<Path>& paths);

struct FormationLine {
    int fishId = 0;
    int count = 0;
    double speed = 0;
    double startTime = 0;
    double betweenTime = 0;
    Path points;
};

struct Formation {
    int totalTime = 0;
    std::vector<FormationLine> lines;
};

bool loadFormation(const std::string& fileName, Formation& out);

// Key -> value pairs of a quoted key-value text file.
bool loadTexts(const std::string& fileName, std::map<std::string, std::string>& out);

double pathLength(const Path& path);

} // namespace content
