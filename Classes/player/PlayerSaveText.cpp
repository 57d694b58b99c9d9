// The save file's text: writing the record compactly, and reading it back strictly, so that a file
// whose values are not the record's kinds is treated as damaged instead of half-applied.
#include "player/PlayerInfoManager.h"

#include "data/JsonWriter.h"
#include "engine/base/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>
#include <iterator>

namespace {

std::string describeKind(const rapidjson::Value& v) {
    if (v.IsNull())
        return "null";
    if (v.IsBool())
        return "a boolean";
    if (v.IsString())
        return "a string";
    if (v.IsArray())
        return "an array";
    if (v.IsObject())
        return "an object";
    if (v.IsInt64())
        return "an integer";
    if (v.IsUint64())
        return "an integer above 64 bits";
    return "a number with a fraction or exponent";
}

// Reads one key of a "player" object; false (with the reason) when the value cannot be the field's.
bool readField(const std::string& key, const rapidjson::Value& v, PlayerInfo& p, const std::string& file,
               std::string& damage) {
    auto wrongKind = [&](const char* wanted) {
        damage = "\"" + key + "\" is " + describeKind(v) + ", not " + wanted;
        return false;
    };
    auto notNegative = [&](int64_t n) {
        if (n >= 0)
            return n;
        eng::logWarning("save", "save file %s: \"%s\" was %lld, counted as 0", file.c_str(), key.c_str(),
                        static_cast<long long>(n));
        return int64_t{0};
    };
    if (key == "player_nick") {
        if (!v.IsString())
            return wrongKind("a string");
        p.player_nick.assign(v.GetString(), v.GetStringLength());
    } else if (key == "player_level" || key == "cannonrank" || key == "exp") {
        if (!v.IsInt())
            return wrongKind(v.IsInt64() ? "one within 32 bits" : "a 32-bit integer");
        const auto n = static_cast<int32_t>(notNegative(v.GetInt()));
        (key == "player_level" ? p.player_level : key == "cannonrank" ? p.cannonrank : p.exp) = n;
    } else if (key == "player_express" || key == "coins" || key == "Energy") {
        if (!v.IsInt64())
            return wrongKind("a 64-bit integer");
        const int64_t n = notNegative(v.GetInt64());
        (key == "player_express" ? p.player_express : key == "coins" ? p.coins : p.Energy) = n;
    }
    // Other keys ("TodayLoginTime", anything a later version adds) are not the record's.
    return true;
}

} // namespace

bool PlayerInfoManager::applySaveText(const std::string& text, PlayerInfo& info,
                                      const std::string& nameForLog, std::string* damage) {
    std::string why;
    auto damaged = [&](std::string reason) {
        if (damage)
            *damage = std::move(reason);
        return false;
    };
    if (text.empty())
        return damaged("it is empty");
    // A raw NUL would end the parse early and hide whatever follows it.
    if (std::memchr(text.data(), '\0', text.size()))
        return damaged("it holds a NUL byte");
    rapidjson::Document doc;
    // Iterative parsing: the same strict grammar, but deep nesting cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError())
        return damaged(std::string("it is not one JSON document (") +
                       rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                       std::to_string(doc.GetErrorOffset()) + ")");
    if (!doc.IsObject())
        return damaged("it is not a JSON object");
    auto player = doc.FindMember("player");
    if (player == doc.MemberEnd() || !player->value.IsArray())
        return damaged("it has no \"player\" array");
    PlayerInfo read = info;
    // Every save this game writes holds all of these. One gone missing (a hand edit, an older
    // writer) costs only that field: it takes its starting value, never a blank one (no coins,
    // rank 0), and the rest of the record stands.
    static const char* const kSaved[] = {"player_nick", "player_level", "player_express",
                                         "coins",       "exp",          "cannonrank"};
    bool seen[std::size(kSaved)] = {};
    for (const auto& obj : player->value.GetArray()) {
        if (!obj.IsObject())
            return damaged("a \"player\" entry is not an object");
        for (const auto& m : obj.GetObject()) {
            const std::string key(m.name.GetString(), m.name.GetStringLength());
            if (!readField(key, m.value, read, nameForLog, why))
                return damaged(why);
            for (size_t i = 0; i < std::size(kSaved); ++i)
                if (key == kSaved[i])
                    seen[i] = true;
        }
    }
    PlayerInfo start;
    setStartingValues(start);
    for (size_t i = 0; i < std::size(kSaved); ++i) {
        if (seen[i])
            continue;
        const std::string key = kSaved[i];
        if (key == "player_nick")
            read.player_nick = start.player_nick;
        else if (key == "player_level")
            read.player_level = start.player_level;
        else if (key == "player_express")
            read.player_express = start.player_express;
        else if (key == "coins")
            read.coins = start.coins;
        else if (key == "exp")
            read.exp = start.exp;
        else
            read.cannonrank = start.cannonrank;
        eng::logWarning("save", "save file %s has no \"%s\"; it takes its starting value", nameForLog.c_str(),
                        kSaved[i]);
    }
    info = read;
    return true;
}

std::string PlayerInfoManager::serialize(const PlayerInfo& info) {
    // The buffer and the writer's nesting keep their room between saves (a catch saves the record);
    // one of each per thread, as the exits may save from another one.
    thread_local rapidjson::StringBuffer buffer;
    thread_local jsonw::Writer w;
    buffer.Clear();
    w.Reset(buffer);
    w.StartObject();
    jsonw::field(w, "TodayLoginTime", 1);
    w.Key("player");
    w.StartArray();
    w.StartObject();
    jsonw::field(w, "player_nick", info.player_nick);
    jsonw::field(w, "player_level", info.player_level);
    jsonw::field(w, "player_express", info.player_express);
    jsonw::field(w, "coins", info.coins);
    jsonw::field(w, "exp", info.exp);
    jsonw::field(w, "cannonrank", info.cannonrank);
    w.EndObject();
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
