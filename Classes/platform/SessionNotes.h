#pragma once
// What the payment side answered, as a recorded session keeps it: the test store's answers and the
// bridge's payment reports. A recording writes them down with the frame they came in; a replay
// checks that it meets the same ones at the same frames, to point at the first difference.
#include <functional>
#include <string>

namespace sessionnotes {

enum class Kind { Store, Report };

/// Any thread; does nothing unless a session is being recorded or replayed.
void note(Kind kind, const std::string& text);
void setObserver(std::function<void(Kind, const std::string&)> observer);

} // namespace sessionnotes
