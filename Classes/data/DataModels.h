#pragma once
// The records of the eleven JSON tables. Fields follow the files' keys, in the order the tables
// define them; every number starts at 0 and every text and list empty. setJsonValue reads the keys
// present in one JSON object and leaves the others as they are (so a later duplicate merges).
#include <rapidjson/fwd.h> // the tables read JSON values; only their readers need the parser

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using JsonValue = rapidjson::Value;
using IntPair = std::pair<int32_t, int32_t>;

// setJsonValue returns false when some key held a value of the wrong kind; that value was ignored.

struct BatteryModel {
    static constexpr const char* kFileName = "configs/datas/BetteryModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    std::string reslId;
    int32_t bulletId = 0;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct BulletModel {
    static constexpr const char* kFileName = "configs/datas/BulletModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    float speed = 0.0f;
    float rang = 0.0f;
    std::string reslId;
    std::string netId;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct CFishModel {
    static constexpr const char* kFileName = "configs/datas/CFishModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    std::string picture;
    std::string rate;
    int32_t Number = 0;
    std::string name;
    int32_t reslId = 0;
    std::string glodpicture;
    std::string intro;
    double explosion = 0.0;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct FishCollectModel {
    static constexpr const char* kFileName = "configs/datas/FishCollectModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    IntPair appearInterval{0, 0};
    int32_t type = 0;
    std::string fileName;
    std::string fishGroup;
    float startOffsetX = 0.0f;
    float startOffsetY = 0.0f;
    int32_t fishstaytime = 0;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
    /// Seconds until the next appearance, drawn between the interval's bounds.
    float randomCreateTime() const;
};

struct RoomModel {
    static constexpr const char* kFileName = "configs/datas/RoomModel.txt";
    static constexpr const char* kKeyName = "roomId";
    std::vector<int32_t> fishCollectIds;
    std::vector<int32_t> fishId;
    std::string goldenLimit;
    float lessProfitRate = 0.0f;
    float maxProfitRate = 0.0f;
    std::string betterys;
    std::string name;
    float normalProfitRate = 0.0f;
    std::string picture;
    int32_t rate = 0;
    int32_t roomId = 0;
    int32_t screen = 0;
    int32_t seconds = 0;
    int32_t state = 0;
    int32_t passion = 0;
    int32_t passionseconds = 0;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return roomId; }
    /// A formation id drawn from fishCollectIds; 0 (no formation) when the room lists none.
    int32_t getFishCollectID() const;
};

struct FishGroupModel {
    static constexpr const char* kFileName = "configs/datas/FishGroupModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    int32_t fishId = 0;
    int64_t delay = 0;
    float speed = 0.0f;
    float birthX = 0.0f;
    float birthY = 0.0f;
    std::string walkAngle;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct PlayerModel {
    static constexpr const char* kFileName = "configs/datas/PlayerModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    int32_t lv = 0;
    float speed = 0.0f;
    int32_t gold = 0;
    std::string name;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct FishModel {
    static constexpr const char* kFileName = "configs/datas/FishModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    int32_t reslId = 0;
    std::string name;
    float explosion = 0.0f;
    std::string lessUseBullet;
    IntPair rate{0, 0};
    float hitProbability = 0.0f;
    float defeatProbability = 0.0f;
    float speed = 0.0f;
    std::string delivery;
    int32_t exp = 0;
    int32_t energy = 0;
    IntPair appearTeamInterval{0, 0};
    IntPair appearInterval{0, 0};
    IntPair teamLimit{0, 0};

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
    /// Seconds until the next single fish of this kind.
    float randomCreateTime() const;
    /// Seconds until the next shoal; 100000000 (never) when the first draw is 0 or less.
    int32_t randomTeamCreateTime() const;
};

struct ShopModel {
    static constexpr const char* kFileName = "configs/datas/ShopModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    std::string min;
    int32_t type = 0;
    int32_t channel = 0;
    std::string sdkid;
    std::string love;
    int32_t rmb = 0;
    std::string gold;
    std::string picture;
    int64_t chargecode = 0;
    std::string code;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct DailyTaskModel {
    static constexpr const char* kFileName = "configs/datas/DailyTaskModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    int32_t fishId = 0;
    int32_t num = 0;
    int32_t golden = 0;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};

struct DailyLogin {
    static constexpr const char* kFileName = "configs/datas/DailyLoginModel.txt";
    static constexpr const char* kKeyName = "id";
    int32_t id = 0;
    int32_t gold = 0;

    bool setJsonValue(const JsonValue& value);
    int32_t key() const { return id; }
};
