#pragma once
// A debugging aid for screenshots and demos: REEFSHOT_HUD_SCRIPT="freeze@2,confirm@2.5,settings@4"
// presses HUD buttons and dialog buttons at the given game times. Actions: settings, energy, bomb,
// passion, assurance, summon, freeze, mall, gift (the gift-prop offer), freebomb, confirm (the
// top dialog's main button), back (the back key), music and effects (the settings switches), help, more.
#include <string>
#include <utility>
#include <vector>

class FishUILayer;

namespace huddebug {
/// "name@seconds" items separated by commas; malformed items are logged and skipped.
std::vector<std::pair<std::string, float>> parseScript(const std::string& text);
/// The script the launch asked for (REEFSHOT_HUD_SCRIPT), handed in at start; empty: none.
void setLaunchScript(const std::string& script);
/// True when there is a script: the autoplay player then leaves dialogs to the script.
bool scripted();
/// Schedules the launch script, if any, on the HUD layer.
void attachFromEnvironment(FishUILayer* layer);
/// Runs one action now; false for an unknown name or nothing to act on.
bool run(FishUILayer* layer, const std::string& action);
} // namespace huddebug
