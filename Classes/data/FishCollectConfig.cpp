/*
 * Builds the fish formations from their XML files: init walks the formation ids upwards and
 * addFormation turns one document into lines of fish with points scaled to the screen. m_collects
 * is filled by position but m_totalTimes by id, so addFormation has to be called in id order from
 * 1 for the two to agree.
 */
#include "data/FishCollectConfig.h"

#include "data/XmlLoader.h"
#include "engine/base/Log.h"

bool FishCollectConfig::init(const FishCollectModelConfig& collects, const eng::Size& screen) {
    // A copy: looking up a missing id must not add default records to the loaded table.
    std::map<int32_t, FishCollectModel> records = collects.m_datas;
    m_failedFile.clear();
    // Counted before the loop, because records[k] below can insert and so grow the map.
    const int32_t count = static_cast<int32_t>(records.size());
    for (int32_t k = 1; k <= count; ++k) {
        // Ids are expected to run from 1 without gaps: with 1, 2 and 4 the count is 3, so k = 3
        // meets a default record and 4 is not reached.
        const FishCollectModel& record = records[k];
        const std::string path = "configs/" + record.fileName + ".xml";
        pugi::xml_document document;
        if (loadXmlByFileName(document, path).status != pugi::status_ok) {
            m_failedFile = path;
            return false;
        }
        if (!document.child("Paths"))
            eng::logWarning("data", "xml %s has no \"Paths\" element: formation %d stays empty", path.c_str(),
                            k);
        addFormation(k, document, screen);
    }
    return true;
}

void FishCollectConfig::addFormation(int32_t formationId, const pugi::xml_document& document,
                                     const eng::Size& screen) {
    // On a screen 1000 points wide sx is 0.2, so x = 2500 lands at 500, the middle.
    const float sx = screen.width / 5000.0f;
    const float sy = screen.height / 5000.0f;
    const pugi::xml_node paths = document.child("Paths");
    m_totalTimes[formationId] = paths.attribute("total_time").as_int();
    Formation formation;
    int32_t lineIndex = 0;
    for (pugi::xml_node line = paths.first_child(); line; line = line.next_sibling()) {
        if (line.type() != pugi::node_element)
            continue;
        CollectInfo& info = formation[lineIndex++][0];
        info.fish_id = line.attribute("fish_id").as_int();
        info.numcount = line.attribute("numcount").as_int();
        info.speed = attributeFloat(line.attribute("speed"));
        info.start_time = attributeFloat(line.attribute("start_time"));
        info.between_time = attributeFloat(line.attribute("between_time"));
        for (pugi::xml_node p = line.first_child(); p; p = p.next_sibling()) {
            if (p.type() != pugi::node_element)
                continue;
            info.points.push_back(
                {attributeFloat(p.attribute("x")) * sx, attributeFloat(p.attribute("y")) * sy});
        }
    }
    // Appended even when no line was found, so later formations keep their place at id - 1.
    m_collects.push_back(std::move(formation));
}
