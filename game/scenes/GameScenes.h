#pragma once

namespace game {

// Scene names and build indices.
inline constexpr const char* STARTUP_SCENE = "StartupScene";
inline constexpr int STARTUP_SCENE_INDEX = 0;
inline constexpr const char* TRANSITION_SCENE = "TransitionScene";
inline constexpr int TRANSITION_SCENE_INDEX = 1;
inline constexpr const char* GAME_SCENE = "GameScene";
inline constexpr int GAME_SCENE_INDEX = 2;

// Registers the game's scenes (by name and build index) and its templates with the engine.
// Called once after the engine starts.
void RegisterGameScenes();

}  // namespace game
