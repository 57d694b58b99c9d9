#pragma once
// Buttons the way the game makes them: a nine-patch of the named image (file or sprite frame), the
// image's size as preferred size, the handler run on touch-up-inside.
#include <functional>
#include <string>

#include "ui/ZqGameButton.h"

namespace gamebuttons {
/// Null when the image cannot be found (logged by the engine).
ZqGameButton* fromFile(const std::string& file, std::function<void()> onTap);
ZqGameButton* fromFrame(const std::string& frame, std::function<void()> onTap);
/// With a label centred on the background.
ZqGameButton* withLabel(eng::Node* label, const std::string& file, std::function<void()> onTap);
/// The music switch, a pair of buttons of which one shows: flips them and the music, and keeps the
/// choice in "AudioStatus" for the next start. Does nothing without both buttons.
void toggleMusic(ZqGameButton* onButton, ZqGameButton* offButton);
/// The effects switch: swaps the two pictures and stores the audio preference "effects may play"
/// (kept across restarts); switching off also silences the effects playing now.
void toggleEffects(ZqGameButton* onButton, ZqGameButton* offButton);
} // namespace gamebuttons
