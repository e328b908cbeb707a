#pragma once
#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

// The pictures of the settings screen, drawn once: the gear and the six toggle pictures (music,
// sounds and vibration, each off and on: a coloured disc with a white symbol, struck through when off).
class SettingsIcons {
public:
    static std::shared_ptr<engine::Sprite> Gear();
    // In the popup's order: 0 music off, 1 music on, 2 sounds off, 3 sounds on, 4 vibration off, 5 vibration on.
    static std::vector<std::shared_ptr<engine::Sprite>> TogglePictures();
};
