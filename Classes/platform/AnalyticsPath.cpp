/*
 * Puts the default log in the engine's writable directory, whose path must already end with a
 * separator.
 */
#include <string>

#include "engine/io/FileUtils.h"

std::string analyticsDefaultPath() {
    return eng::FileUtils::getInstance()->getWritablePath() + "analytics.log";
}
