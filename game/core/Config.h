#pragma once
#include <memory>

#include "game/library/foundation/AManager.h"

class ColorPalette;

// Game-wide configuration set in the scene; survives scene loads.
class Config : public ZelkoTools::AManager<Config> {
public:
    Config() = default;
    Config(const Config& o) : AManager(o), colorPalette(o.colorPalette) {}

    bool DontDOnLoad() const override { return true; }

    // The ink palette the ink bar offers (scene setting).
    std::shared_ptr<ColorPalette> colorPalette;
};
