#pragma once
#include <memory>

#include "app/AppOptions.h"
#include "app/Autoplayer.h"
#include "app/ScriptPlayer.h"

// Applies --ads to the ad simulator; call before the start-up scene is built. False when the file
// could not be applied (logged; the simulator keeps its defaults).
bool ApplyAdsSettings(const AppOptions& options);

// Starts the scripted input of --tap-start and --script (null when there is none); keep it while
// the game runs. Fails (nothing returned, *failed set) when the script file cannot be read.
std::unique_ptr<ScriptPlayer> StartScriptedInput(const AppOptions& options, bool* failed);

// The automatic player's settings from the command line; an error text when they are unusable.
std::string AutoplayFromOptions(const AppOptions& options, AutoplayOptions& out);

// Starts the automatic player of --autoplay (null without it); keep it while the game runs.
std::unique_ptr<Autoplayer> StartAutoplay(const AppOptions& options);

// After the run: the summary table on stdout and <data>/autoplay.jsonl; the exit code (0 when every
// level was played, 5 when a stage did not end in time or the run stopped early).
int FinishAutoplay(const Autoplayer& player, const AppOptions& options);

// Runs frames on the fixed step for `seconds` of run time or until the game quits; while the app is
// paused no frame runs and only the script's clock moves.
void RunFrames(double seconds, double step, ScriptPlayer* player);

// Plays the game without a window on the fixed step, with the options above, until the time is up
// or the game quits. The scenes are registered and the first one requested by the caller.
int RunHeadless(const AppOptions& options);
