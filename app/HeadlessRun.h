#pragma once
#include <memory>

#include "app/AppOptions.h"
#include "app/ScriptPlayer.h"

// Applies --ads to the ad simulator; call before the start-up scene is built. False when the file
// could not be applied (logged; the simulator keeps its defaults).
bool ApplyAdsSettings(const AppOptions& options);

// Starts the scripted input of --tap-start and --script (null when there is none); keep it while
// the game runs. Fails (nothing returned, *failed set) when the script file cannot be read.
std::unique_ptr<ScriptPlayer> StartScriptedInput(const AppOptions& options, bool* failed);

// Plays the game without a window on the fixed step, with the options above, until the time is up
// or the game quits. The scenes are registered and the first one requested by the caller.
int RunHeadless(const AppOptions& options);
