#pragma once
// The game's application: adapts the design resolution to the screen, sets the search paths and
// the frame rate, and runs the first scene.
#include "engine/base/Types.h"
#include "engine/runtime/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and saves the record and the settings.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again.
    void applicationWillEnterForeground() override;

    /// The design resolution for a screen of this pixel size (always under the fixed-height policy).
    static eng::Size designResolutionFor(float frameWidth, float frameHeight);
};
