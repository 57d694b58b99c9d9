#include <string>

// The writable directory comes from the engine's file utilities once they are linked in;
// until then reports need an explicit file (Analytics::setLogFile).
std::string analyticsDefaultPath() { return std::string(); }
