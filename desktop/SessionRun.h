#pragma once
// --record and --replay for the desktop program, kept out of main: the flags' effect on the launch
// options, the view the session runs through, and the replay's verdict at exit.
#include <memory>

#include "engine/runtime/View.h"

struct LaunchOptions;

/// Before anything is set up; `options` must outlive the session. A replay takes its seed, sizes and
/// autoplay from the file and gets its writable folder ready; a recording fixes its seed. Returns -1 to go
/// on, else the exit status (2: the file cannot be replayed).
int sessionPrepare(LaunchOptions& options);
/// Once the clock mode and writable folder are set: the view to run through (the platform's own
/// when neither flag was given). Null, with `status` set, when the recording cannot be written.
std::unique_ptr<eng::View> sessionView(std::unique_ptr<eng::View> view, int& status);
/// After the exit hooks: the exit status, 1 when a replay did not end in the recorded state.
int sessionFinish(int status);
