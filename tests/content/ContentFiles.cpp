/*
 * Turns the JSON tables, path XML and quoted text files of the config folder into plain values for
 * the tests. The loaders resolve their names through configPath and return false when a file
 * cannot be read or parsed, while the field readers quietly give a default, so a test must check
 * the value itself to notice a missing field. Rows are handed out as pointers into the parsed
 * document, which must stay alive and unchanged while they are in use.
 */
#include "ContentFiles.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

namespace content {

std::string configPath(const std::string& relative) {
    return std::string(REEFSHOT_SOURCE_DIR) + "/Resources/configs/" + relative;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    // An empty file leaves ss in a failed state, yet str() still gives an empty string and the
    // result is true, so loadTable tests for empty text itself.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool loadTable(const std::string& fileName, rapidjson::Document& doc) {
    std::string text;
    if (!readFile(configPath("datas/" + fileName), text) || text.empty())
        return false;
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError() && doc.IsArray();
}

std::map<int, const rapidjson::Value*> rowsById(const rapidjson::Document& doc, const char* key) {
    std::map<int, const rapidjson::Value*> rows;
    for (const auto& row : doc.GetArray()) {
        // Rows without an integer key are left out, and a later row with the same id replaces the
        // earlier one.
        if (row.IsObject() && row.HasMember(key) && row[key].IsInt())
            rows[row[key].GetInt()] = &row;
    }
    return rows;
}

int intField(const rapidjson::Value& row, const char* key, int fallback) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

double numField(const rapidjson::Value& row, const char* key, double fallback) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

std::string strField(const rapidjson::Value& row, const char* key) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

std::vector<int> splitList(const std::string& text, char sep) {
    std::vector<int> out;
    size_t pos = 0;
    // "1||2" gives 1, 0, 2 because an empty piece reads as 0, but "1|2|" gives just 1, 2 since the
    // loop ends once pos reaches the end.
    while (pos < text.size()) {
        size_t next = text.find(sep, pos);
        if (next == std::string::npos) {
            out.push_back(std::atoi(text.substr(pos).c_str()));
            break;
        }
        out.push_back(std::atoi(text.substr(pos, next - pos).c_str()));
        pos = next + 1;
    }
    return out;
}

std::pair<int, int> splitPair(const std::string& text) {
    std::vector<int> parts = splitList(text, '_');
    return {parts.size() > 0 ? parts[0] : 0, parts.size() > 1 ? parts[1] : 0};
}

static Point scaled(const pugi::xml_node& node) {
    return {node.attribute("x").as_double() * kDesignWidth / 5000.0,
            node.attribute("y").as_double() * kDesignHeight / 5000.0};
}

bool loadFreePaths(std::vector<Path>& paths) {
    pugi::xml_document doc;
    if (!doc.load_file(configPath("fishpath.xml").c_str()))
        return false;
    // The loader keeps about eight points per path, with one counter running across all paths;
    // reproduce it so the checks see exactly what the fish will follow.
    long counter = 0;
    for (pugi::xml_node pathNode : doc.child("Paths").children()) {
        Path raw;
        for (pugi::xml_node p : pathNode.children())
            raw.push_back(scaled(p));
        // Whole division: 21 points give a step of 2, and fewer than 8 give 0, which keeps them
        // all.
        long step = static_cast<long>(raw.size()) / 8;
        Path kept;
        for (const Point& p : raw) {
            if (step == 0 || counter % step == 0)
                kept.push_back(p);
            // Dropped points count too: after a first path of 21 points, a second one with step 2
            // starts on 21 and loses its first point.
            ++counter;
        }
        paths.push_back(kept);
    }
    return true;
}

bool loadFormation(const std::string& fileName, Formation& out) {
    pugi::xml_document doc;
    if (!doc.load_file(configPath(fileName + ".xml").c_str()))
        return false;
    // A missing root acts as an empty node, giving a zero total time and no lines rather than
    // false.
    pugi::xml_node root = doc.child("Paths");
    out.totalTime = root.attribute("total_time").as_int();
    for (pugi::xml_node lineNode : root.children()) {
        FormationLine line;
        line.fishId = lineNode.attribute("fish_id").as_int();
        line.count = lineNode.attribute("numcount").as_int();
        line.speed = lineNode.attribute("speed").as_double();
        line.startTime = lineNode.attribute("start_time").as_double();
        line.betweenTime = lineNode.attribute("between_time").as_double();
        for (pugi::xml_node p : lineNode.children())
            line.points.push_back(scaled(p));
        out.lines.push_back(line);
    }
    return true;
}

bool loadTexts(const std::string& fileName, std::map<std::string, std::string>& out) {
    std::string text;
    if (!readFile(configPath(fileName), text))
        return false;
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (;;) {
        size_t q = text.find('"', pos);
        if (q == std::string::npos) {
            pieces.push_back(text.substr(pos));
            break;
        }
        pieces.push_back(text.substr(pos, q - pos));
        pos = q + 1;
    }
    // "a"="b" splits into empty, a, =, b, empty: the key sits at 1, its value at 3, and the next
    // key at 5. A value therefore cannot contain a quote.
    for (size_t k = 1; k + 2 < pieces.size(); k += 4)
        out[pieces[k]] = pieces[k + 2];
    return true;
}

double pathLength(const Path& path) {
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    return total;
}

} // namespace content
