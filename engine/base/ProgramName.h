#pragma once
// The name the program goes by, handed in at start: it names the default save folder, the lock
// message a second copy sees, and the phone's log tag. The engine itself has no name to offer.
#include <string>

namespace eng {

void setProgramName(const std::string& name);
/// Empty until the program sets it.
const std::string& programName();

} // namespace eng
