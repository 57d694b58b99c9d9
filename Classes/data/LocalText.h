#pragma once
// Every text the player reads comes from "configs/lab.property" by key; this is the one lookup.
#include <string>

#include "data/TextUtils.h"

/// The text of `key` in "configs/lab.property"; the key itself when the file lacks it.
inline std::string localText(const std::string& key) {
    return TextUtils::getInstance()->getLocalString("configs/lab.property", key, false);
}
