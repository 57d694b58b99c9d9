#pragma once
// One table class per JSON file: an ordered map from the record's key ("id", or "roomId" for rooms)
// to the record. Callers read with lookup-or-insert (m_datas[id]), so a missing id is a default record.
#include "data/DataModels.h"

#include <cstddef>
#include <map>
#include <string>

template <class Model> class DataTable {
public:
    using Record = Model;
    virtual ~DataTable() = default;

    /// Loads Model::kFileName through the file utilities. False only when the file is missing or
    /// empty; a file that is not a JSON array gives an empty table and still succeeds.
    bool init();
    /// The same from bytes already read; `nameForLog` names them in log lines.
    bool initWithData(const char* data, size_t size, const std::string& nameForLog);

    std::map<int32_t, Model> m_datas;
    /// False when the last load found bytes that are not a JSON array (the table is then empty).
    bool m_readable = true;
};

class BatteryModelConfig : public DataTable<BatteryModel> {};
class BulletModelConfig : public DataTable<BulletModel> {};
class CFishModelConfig : public DataTable<CFishModel> {};
class FishCollectModelConfig : public DataTable<FishCollectModel> {};
class RoomModelConfig : public DataTable<RoomModel> {};
class FishGroupModelConfig : public DataTable<FishGroupModel> {};
class PlayerModelConfig : public DataTable<PlayerModel> {};
class FishModelConfig : public DataTable<FishModel> {};
class ShopModelConfig : public DataTable<ShopModel> {};
class DailyTaskModelConfig : public DataTable<DailyTaskModel> {};
class DailyLoginConfig : public DataTable<DailyLogin> {};
