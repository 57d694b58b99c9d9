/*
 * Copies the values of one JSON object into the matching record struct, key by key. Each
 * setJsonValue wraps the object in a Fields reader, picks the reader method for each key's
 * expected kind, and returns whether every value found was acceptable. Reading goes on past a bad
 * value, so for an object, false means that some fields were ignored while the rest were still
 * stored. The remaining methods draw random waits or ids from fields that were read earlier.
 */
#include "data/DataModels.h"

#include "data/TextUtils.h"

#include <cmath>
#include <cstdlib>
#include <rapidjson/document.h>

namespace {

// Reads typed keys from one object; a key of the wrong kind is ignored and remembered.
class Fields {
public:
    // Only a reference to the object is kept, so the reader must not outlive it; each use here is
    // a local within one setJsonValue call.
    explicit Fields(const JsonValue& object) : m_object(object) {}
    bool ok() const { return m_ok; }

    // An absent key changes nothing and is no error. IsInt is strict: 3 is stored, while 3.0, "3"
    // and 2147483648 leave the field as it was and make ok() false.
    void integer(const char* key, int32_t& field) {
        if (const JsonValue* v = find(key))
            v->IsInt() ? void(field = v->GetInt()) : fail();
    }
    void integer64(const char* key, int64_t& field) {
        if (const JsonValue* v = find(key))
            v->IsInt64() ? void(field = v->GetInt64()) : fail();
    }
    // Whole numbers are accepted as well as fractions. The type of the field selects this overload
    // or the double one below, so changing a record's field type also changes its precision.
    void real(const char* key, float& field) {
        if (const JsonValue* v = find(key))
            v->IsNumber() ? void(field = static_cast<float>(v->GetDouble())) : fail();
    }
    void real(const char* key, double& field) {
        if (const JsonValue* v = find(key))
            v->IsNumber() ? void(field = v->GetDouble()) : fail();
    }
    // Any number, truncated toward zero; one that does not fit 32 bits is refused.
    void truncated(const char* key, int32_t& field) {
        const JsonValue* v = find(key);
        if (!v)
            return;
        // A value that is not a number becomes NAN, which fails both comparisons below and so
        // shares the failure path with numbers out of range. The bounds are exclusive and one step
        // outside the 32-bit range because the fraction is dropped: 2147483647.9 still fits as
        // 2147483647, while 2147483648 is refused.
        const double d = v->IsNumber() ? v->GetDouble() : NAN;
        if (d > -2147483649.0 && d < 2147483648.0)
            field = static_cast<int32_t>(d);
        else
            fail();
    }
    // The explicit length keeps text that contains a NUL character whole.
    void text(const char* key, std::string& field) {
        if (const JsonValue* v = find(key))
            v->IsString() ? void(field.assign(v->GetString(), v->GetStringLength())) : fail();
    }
    // The list is written in the file as one string with "|" between the numbers; a JSON array
    // counts as the wrong kind. A present key replaces the whole vector and does not append to it.
    void list(const char* key, std::vector<int32_t>& field) {
        std::string s;
        if (readString(key, s))
            field = TextUtils::split(s, "|");
    }
    void pair(const char* key, IntPair& field) {
        std::string s;
        if (!readString(key, s))
            return;
        // The array starts with the current bounds, so one that the parser does not write keeps
        // its earlier value.
        int32_t out[2] = {field.first, field.second};
        TextUtils::getPlistRang(s, "_", out);
        field = {out[0], out[1]};
    }

private:
    const JsonValue* find(const char* key) const {
        const auto it = m_object.FindMember(key);
        return it == m_object.MemberEnd() ? nullptr : &it->value;
    }
    // False covers both an absent key and a value of the wrong kind, but only the latter calls
    // fail(); callers just leave their field alone in either case.
    bool readString(const char* key, std::string& out) {
        const JsonValue* v = find(key);
        if (!v)
            return false;
        if (!v->IsString()) {
            fail();
            return false;
        }
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    // Nothing sets the flag back to true, so one bad value decides the result however many good
    // ones follow.
    void fail() { m_ok = false; }

    const JsonValue& m_object;
    bool m_ok = true;
};

} // namespace

bool BatteryModel::setJsonValue(const JsonValue& value) {
    // The check has to come before the reader is used, because FindMember may only be called on an
    // object. No field has been touched when this returns false.
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.text("reslId", reslId);
    f.integer("bulletId", bulletId);
    return f.ok();
}

bool BulletModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.real("speed", speed);
    f.real("rang", rang);
    f.text("reslId", reslId);
    f.text("netId", netId);
    return f.ok();
}

bool CFishModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.text("picture", picture);
    f.text("rate", rate);
    f.integer("Number", Number);
    f.text("name", name);
    f.integer("reslId", reslId);
    f.text("glodpicture", glodpicture);
    f.text("intro", intro);
    f.real("explosion", explosion);
    return f.ok();
}

bool FishCollectModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.pair("appearInterval", appearInterval);
    f.integer("type", type);
    f.text("fileName", fileName);
    f.text("fishGroup", fishGroup);
    f.real("startOffsetX", startOffsetX);
    f.real("startOffsetY", startOffsetY);
    // Unlike the integer reads, this key may carry a fraction: 12.7 is stored as 12 and is not
    // reported as the wrong kind.
    f.truncated("fishstaytime", fishstaytime);
    return f.ok();
}

float FishCollectModel::randomCreateTime() const {
    return static_cast<float>(TextUtils::Random(appearInterval.first, appearInterval.second));
}

bool RoomModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    // Both id lists come from "|"-separated strings. The record's key is roomId, not id, so that
    // is the field key() depends on.
    f.list("fishCollectIds", fishCollectIds);
    f.list("fishId", fishId);
    f.text("goldenLimit", goldenLimit);
    f.real("lessProfitRate", lessProfitRate);
    f.real("maxProfitRate", maxProfitRate);
    f.text("betterys", betterys);
    f.text("name", name);
    f.real("normalProfitRate", normalProfitRate);
    f.text("picture", picture);
    f.integer("rate", rate);
    f.integer("roomId", roomId);
    f.integer("screen", screen);
    f.integer("seconds", seconds);
    f.integer("state", state);
    f.integer("passion", passion);
    f.integer("passionseconds", passionseconds);
    return f.ok();
}

int32_t RoomModel::getFishCollectID() const {
    // An empty list must return early, since the remainder below would divide by zero. With three
    // ids, a draw of 7 gives 7 % 3 = 1 and picks the second. An id listed twice is drawn about
    // twice as often.
    if (fishCollectIds.empty())
        return 0;
    return fishCollectIds[static_cast<size_t>(lrand48()) % fishCollectIds.size()];
}

bool FishGroupModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.integer("fishId", fishId);
    // Read as 64 bits to match the field; the 32-bit reader would refuse values above 2147483647.
    f.integer64("delay", delay);
    f.real("speed", speed);
    f.real("birthX", birthX);
    f.real("birthY", birthY);
    f.text("walkAngle", walkAngle);
    return f.ok();
}

bool PlayerModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.integer("lv", lv);
    f.real("speed", speed);
    f.integer("gold", gold);
    f.text("name", name);
    return f.ok();
}

bool FishModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.integer("reslId", reslId);
    f.text("name", name);
    f.real("explosion", explosion);
    f.text("lessUseBullet", lessUseBullet);
    // Here rate is a pair of bounds held in one string with "_" between them, while CFishModel
    // keeps its rate as plain text and RoomModel reads an integer.
    f.pair("rate", rate);
    f.real("hitProbability", hitProbability);
    f.real("defeatProbability", defeatProbability);
    f.pair("teamLimit", teamLimit);
    f.pair("appearTeamInterval", appearTeamInterval);
    f.real("speed", speed);
    f.pair("appearInterval", appearInterval);
    f.text("delivery", delivery);
    f.integer("exp", exp);
    f.integer("energy", energy);
    return f.ok();
}

float FishModel::randomCreateTime() const {
    return static_cast<float>(TextUtils::Random(appearInterval.first, appearInterval.second));
}

int32_t FishModel::randomTeamCreateTime() const {
    // 100000000 seconds is a little over three years, far longer than a session lasts, and still
    // fits the 32-bit result.
    if (TextUtils::Random(appearTeamInterval.first, appearTeamInterval.second) <= 0)
        return 100000000;
    // The first draw only decides whether shoals come at all; the wait is a fresh draw.
    return TextUtils::Random(appearTeamInterval.first, appearTeamInterval.second);
}

bool ShopModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.text("min", min);
    f.integer("type", type);
    f.integer("channel", channel);
    f.text("sdkid", sdkid);
    f.text("love", love);
    f.integer("rmb", rmb);
    // In this table gold is text, although PlayerModel and DailyLogin read it as an integer; a
    // bare number here would be ignored and reported.
    f.text("gold", gold);
    f.text("picture", picture);
    f.integer64("chargecode", chargecode);
    f.text("code", code);
    return f.ok();
}

bool DailyTaskModel::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    f.integer("id", id);
    f.integer("fishId", fishId);
    f.integer("num", num);
    f.integer("golden", golden);
    return f.ok();
}

bool DailyLogin::setJsonValue(const JsonValue& value) {
    if (!value.IsObject())
        return false;
    Fields f(value);
    // If gold were 2.5, id would still be stored, gold would keep its earlier value and the result
    // would be false.
    f.integer("id", id);
    f.integer("gold", gold);
    return f.ok();
}
