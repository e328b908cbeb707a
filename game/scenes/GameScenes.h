#pragma once

namespace game {

// Registers the game's scenes (by name and build index) and its templates with the engine.
// Called once after the engine starts.
void RegisterGameScenes();

}  // namespace game
