#include "player/PlayerInfoManager.h"

#include "player/SaveFileWriter.h"

#include "data/JsonDataUtil.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <sys/stat.h>

PlayerInfoManager* PlayerInfoManager::s_UserInfoManager = nullptr;

namespace {
const char* const kSaveFolder = "msg/";
const char* const kSaveName = "msg.json";
} // namespace

PlayerInfoManager::PlayerInfoManager() : m_playerInfo(new PlayerInfo()) {}

PlayerInfoManager::~PlayerInfoManager() { delete m_playerInfo; }

PlayerInfoManager* PlayerInfoManager::getInstance()
{
    if (!s_UserInfoManager) s_UserInfoManager = new PlayerInfoManager();
    return s_UserInfoManager;
}

void PlayerInfoManager::DesToryUserInfoManager()
{
    delete s_UserInfoManager;
    s_UserInfoManager = nullptr;
}

bool PlayerInfoManager::makeDir(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    return errno == EEXIST;
}

std::string PlayerInfoManager::buildSavePath() const
{
    std::string folder = eng::FileUtils::getInstance()->getWritablePath() + kSaveFolder;
    makeDir(folder);
    return folder + kSaveName;
}

void PlayerInfoManager::initPlayerInfo()
{
    m_savePath = buildSavePath();
    if (!SaveFileWriter::exists(m_savePath)) {
        PlayerInfo& p = *m_playerInfo;
        p.player_nick = "Rookie fisherman0";
        p.player_level = 0;
        p.coins = 10000;
        p.player_express = 0;
        p.cannonrank = 1;
        p.exp = 0;
        setUserInfo();
    }
    m_playerInfo->Energy = 0;
    m_playerInfo->countdownSeconds = 60;
    loadDataFromFile();
}

void PlayerInfoManager::loadDataFromFile()
{
    // The same file setUserInfo writes; the folder is made only once.
    if (m_savePath.empty()) m_savePath = buildSavePath();
    const std::string& path = m_savePath;
    std::string text;
    if (SaveFileWriter::exists(path) && !SaveFileWriter::readWhole(path, text))
        eng::log("save file %s could not be read", path.c_str());
    eng::log("%s", text.c_str());
    if (!applySaveText(text, *m_playerInfo, path) && !text.empty()) {
        // The next save would overwrite the damaged file; keep a copy so the record can be recovered.
        const std::string keep = path + ".damaged";
        if (SaveFileWriter::writeAtomically(keep, text))
            eng::log("save file %s is damaged; a copy was kept as %s", path.c_str(), keep.c_str());
    }
}

namespace {

template <class Apply>
void readKey(const char* key, bool kindOk, const std::string& file, Apply apply)
{
    if (kindOk) apply();
    else eng::log("save file %s: \"%s\" has the wrong kind, ignored", file.c_str(), key);
}

} // namespace

bool PlayerInfoManager::applySaveText(const std::string& text, PlayerInfo& info, const std::string& nameForLog)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        if (!text.empty()) eng::log("save file %s is not valid JSON, ignored", nameForLog.c_str());
        return false;
    }
    auto player = doc.FindMember("player");
    if (player == doc.MemberEnd() || !player->value.IsArray()) {
        eng::log("save file %s has no \"player\" array, ignored", nameForLog.c_str());
        return false;
    }
    for (const auto& obj : player->value.GetArray()) {
        if (!obj.IsObject()) {
            eng::log("save file %s: a \"player\" entry is not an object, ignored", nameForLog.c_str());
            continue;
        }
        for (const auto& m : obj.GetObject()) {
            const std::string key(m.name.GetString(), m.name.GetStringLength());
            const rapidjson::Value& v = m.value;
            if (key == "player_nick")
                readKey("player_nick", v.IsString(), nameForLog,
                        [&] { info.player_nick.assign(v.GetString(), v.GetStringLength()); });
            else if (key == "player_level")
                readKey("player_level", v.IsInt(), nameForLog, [&] { info.player_level = v.GetInt(); });
            else if (key == "player_express")
                readKey("player_express", v.IsInt64(), nameForLog, [&] { info.player_express = v.GetInt64(); });
            else if (key == "coins")
                readKey("coins", v.IsInt64(), nameForLog, [&] { info.coins = v.GetInt64(); });
            else if (key == "Energy")
                readKey("Energy", v.IsInt64(), nameForLog, [&] { info.Energy = v.GetInt64(); });
            else if (key == "cannonrank")
                readKey("cannonrank", v.IsInt(), nameForLog, [&] { info.cannonrank = v.GetInt(); });
            else if (key == "exp")
                readKey("exp", v.IsInt(), nameForLog, [&] { info.exp = v.GetInt(); });
        }
    }
    return true;
}

std::string PlayerInfoManager::serialize(const PlayerInfo& info)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("TodayLoginTime");
    w.Int(1);
    w.Key("player");
    w.StartArray();
    w.StartObject();
    w.Key("player_nick");
    w.String(info.player_nick.c_str(), static_cast<rapidjson::SizeType>(info.player_nick.size()));
    w.Key("player_level");
    w.Int(info.player_level);
    w.Key("player_express");
    w.Int64(info.player_express);
    w.Key("coins");
    w.Int64(info.coins);
    w.Key("exp");
    w.Int(info.exp);
    w.Key("cannonrank");
    w.Int(info.cannonrank);
    w.EndObject();
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void PlayerInfoManager::setUserInfo()
{
    eng::log("save exp %d", m_playerInfo->exp);
    if (m_savePath.empty()) m_savePath = buildSavePath();
    // A failed write keeps the previous file; the in-memory record stays authoritative.
    if (!SaveFileWriter::writeAtomically(m_savePath, serialize(*m_playerInfo)))
        eng::log("save file %s could not be written", m_savePath.c_str());
}

int32_t PlayerInfoManager::UpdateLevelExp()
{
    JsonDataUtil* data = JsonDataUtil::getInstance();
    if (!data) return 0;
    return applyLevelRule(*m_playerInfo, data->m_playerModelConfig.m_datas);
}
