/*
 * Keeps one process-wide name in a function-local static, built on first use.
 */
#include "engine/base/ProgramName.h"

namespace eng {

namespace {
std::string& name() {
    static std::string n;
    return n;
}
} // namespace

void setProgramName(const std::string& n) { name() = n; }
const std::string& programName() { return name(); }

} // namespace eng
