#pragma once
// What the browser program shares with its page beyond the frame loop: the state call a page test
// reads, the page's language, and the pictures handed to the browser to decode at start.
#include <string>

/// One more frame has run (the state call reports the count).
void countPageFrame();
/// navigator.language as a locale name ("zh_CN", "en_US"); empty when the page gives none.
std::string pageLanguage();
/// Hands the package's JPEG pictures to the browser (the engine's own decoder has no JPEG).
void decodePicturesInBrowser();
/// Hands the sound effects to the browser to decode, once the engine runs.
void preloadSoundEffects();

extern "C" {
/// "scene=<title|game|other|none> coins=<n> frames=<n> layers=<n> exit=<0|1> allocs=<n>"
/// (layers: dialogs open over the scene; allocs: heap allocations of the last frame): the page test's view of
/// the game. The text lives until the next call.
const char* reefshot_state();
/// The page is being left (reload, closed tab, another address): pauses and saves at once, so the
/// page can keep what was written before it goes.
void reefshot_page_leaving();
}
