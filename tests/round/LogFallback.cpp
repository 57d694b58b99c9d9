// Stand-in for the engine's log until the engine library provides it; the strong definition wins.
#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

namespace eng {
__attribute__((weak)) void log(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}
} // namespace eng
