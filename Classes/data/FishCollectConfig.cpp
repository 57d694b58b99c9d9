#include "data/FishCollectConfig.h"

#include "data/XmlLoader.h"

bool FishCollectConfig::init(const FishCollectModelConfig& collects, const eng::Size& screen)
{
    // A copy: looking up a missing id must not add default records to the loaded table.
    std::map<int32_t, FishCollectModel> records = collects.m_datas;
    const int32_t count = static_cast<int32_t>(records.size());
    for (int32_t k = 1; k <= count; ++k) {
        const FishCollectModel& record = records[k];
        const std::string path = "configs/" + record.fileName + ".xml";
        pugi::xml_document document;
        if (loadXmlByFileName(document, path).status != pugi::status_ok)
            return false;
        addFormation(k, document, screen);
    }
    return true;
}

void FishCollectConfig::addFormation(int32_t formationId, const pugi::xml_document& document,
                                     const eng::Size& screen)
{
    const float sx = screen.width / 5000.0f;
    const float sy = screen.height / 5000.0f;
    const pugi::xml_node paths = document.child("Paths");
    m_totalTimes[formationId] = paths.attribute("total_time").as_int();
    Formation formation;
    int32_t lineIndex = 0;
    for (const pugi::xml_node& line : paths.children()) {
        if (line.type() != pugi::node_element)
            continue;
        CollectInfo& info = formation[lineIndex++][0];
        info.fish_id = line.attribute("fish_id").as_int();
        info.numcount = line.attribute("numcount").as_int();
        info.speed = line.attribute("speed").as_float();
        info.start_time = line.attribute("start_time").as_float();
        info.between_time = line.attribute("between_time").as_float();
        for (const pugi::xml_node& p : line.children()) {
            if (p.type() != pugi::node_element)
                continue;
            info.points.push_back({p.attribute("x").as_float() * sx, p.attribute("y").as_float() * sy});
        }
    }
    m_collects.push_back(std::move(formation));
}
