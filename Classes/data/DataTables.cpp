/*
 * Loads JSON arrays of records into maps ordered by key. init reads the model's file and hands the
 * bytes to initWithData, which parses them, skips elements without a usable key and lets each
 * record read its own fields. A load returns false only when there are no bytes; unusable content
 * returns true and clears m_readable, so callers need both to tell the cases apart.
 */
#include "data/DataTables.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <rapidjson/document.h>

template <class Model> bool DataTable<Model>::init() {
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance()->getDataFromFile(Model::kFileName);
    // This return leaves m_readable as the previous load set it.
    if (bytes.empty()) {
        eng::logWarning("data", "data table %s is missing or empty", Model::kFileName);
        return false;
    }
    return initWithData(reinterpret_cast<const char*>(bytes.data()), bytes.size(), Model::kFileName);
}

template <class Model>
bool DataTable<Model>::initWithData(const char* data, size_t size, const std::string& nameForLog) {
    if (size == 0) {
        eng::logWarning("data", "data table %s is missing or empty", nameForLog.c_str());
        return false;
    }
    // Reset for each load, whereas m_datas is not cleared: loading again merges into the records
    // already held.
    m_readable = true;
    // The document owns the parsed values only until this function returns; the records copy out
    // their strings and numbers.
    rapidjson::Document doc;
    // Iterative parsing: the same strict grammar, but deep nesting cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(data, size);
    if (doc.HasParseError()) {
        eng::logWarning("data",
                        "data table %s is not valid JSON (error %d at offset %zu); the table stays empty",
                        nameForLog.c_str(), static_cast<int>(doc.GetParseError()), doc.GetErrorOffset());
        m_readable = false;
        return true;
    }
    if (!doc.IsArray()) {
        eng::logWarning("data", "data table %s: the root is not an array; the table stays empty",
                        nameForLog.c_str());
        m_readable = false;
        return true;
    }
    rapidjson::SizeType index = 0;
    for (const JsonValue& element : doc.GetArray()) {
        // Counted before the checks, so logged positions are zero-based places in the array,
        // skipped elements included.
        const rapidjson::SizeType at = index++;
        if (!element.IsObject()) {
            eng::logWarning("data", "data table %s: element %u is not an object; skipped", nameForLog.c_str(),
                            at);
            continue;
        }
        // The key decides where the record goes, so an element without a usable one has no place.
        const auto key = element.FindMember(Model::kKeyName);
        if (key == element.MemberEnd() || !key->value.IsInt()) {
            eng::logWarning("data", "data table %s: element %u has no integer \"%s\"; skipped",
                            nameForLog.c_str(), at, Model::kKeyName);
            continue;
        }
        const int32_t id = key->value.GetInt();
        // Writing over an existing entry merges duplicates: present keys win, absent ones stay.
        if (!m_datas[id].setJsonValue(element))
            eng::logWarning(
                "data", "data table %s: element %u (%s %d) has values of the wrong kind; they were ignored",
                nameForLog.c_str(), at, Model::kKeyName, id);
    }
    return true;
}

// The member definitions live in this source file, so a new model needs its own line here or its
// init will not link.
template class DataTable<BatteryModel>;
template class DataTable<BulletModel>;
template class DataTable<CFishModel>;
template class DataTable<FishCollectModel>;
template class DataTable<RoomModel>;
template class DataTable<FishGroupModel>;
template class DataTable<PlayerModel>;
template class DataTable<FishModel>;
template class DataTable<ShopModel>;
template class DataTable<DailyTaskModel>;
template class DataTable<DailyLogin>;
