#include "data/StringUtil.h"

void StringUtil::split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    if (separator.empty()) {
        // Nothing to cut at: the whole text is the one piece.
        out.push_back(text);
        return;
    }
    const std::string extended = text + separator;
    size_t pos = 0;
    while (pos < extended.size()) {
        const size_t found = extended.find(separator, pos);
        if (found == std::string::npos)
            break;
        out.push_back(extended.substr(pos, found - pos));
        pos = found + separator.size();
    }
}
