#pragma once
#include <string>
#include <vector>

class StringUtil {
public:
    /// Appends every piece of `text` between occurrences of `separator` to `out`, empty pieces
    /// included: "a,,b" gives a, "", b; "" gives one empty piece; "1|2|" gives 1, 2, "".
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
};
