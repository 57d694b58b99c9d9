#include "data/GameBasicConfig.h"

#include "data/XmlLoader.h"
#include "engine/base/Log.h"

#include <cstdlib>

namespace {
const char* const kGameBasicFile = GameBasicConfig::kFileName;

// The node's own text when it is a text node, else its first text or CDATA child; null when none.
const char* nodeText(const pugi::xml_node& node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return node.value();
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return child.value();
    return nullptr;
}
} // namespace

bool GameBasicConfig::init() {
    pugi::xml_document document;
    if (loadXmlByFileName(document, kGameBasicFile).status != pugi::status_ok)
        return false;
    if (!document.child("Datas"))
        eng::logWarning("data", "xml %s has no \"Datas\" element: every constant reads 0", kGameBasicFile);
    return initWithDocument(document);
}

bool GameBasicConfig::initWithDocument(const pugi::xml_document& document) {
    const pugi::xml_node datas = document.child("Datas");
    for (const pugi::xml_node& node : datas.children()) {
        const char* text = nodeText(node);
        const std::string key = node.attribute("key").value();
        // Text that does not start with a number reads as 0, as strtod gives; it is noted so the
        // data check can tell "lots" from a real 0.
        char* end = nullptr;
        const double value = text ? std::strtod(text, &end) : 0.0;
        if (text && end == text)
            m_notNumbers.insert(key);
        else
            m_notNumbers.erase(key);
        m_values[key] = static_cast<float>(value);
    }
    return true;
}
