#pragma once
// Shown texts come from "configs/lab.property" by key.
#include <string>

#include "data/TextUtils.h"

inline std::string localText(const std::string& key) {
    return TextUtils::getInstance()->getLocalString("configs/lab.property", key, false);
}
