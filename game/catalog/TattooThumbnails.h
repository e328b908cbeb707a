#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {
class Sprite;
}
struct PaletteData;

// Pictures of the tattoos for the pack bar, drawn at run time from the generated designs: each
// colour layer's mask filled with its suggested ink, the outline on top, cropped to the drawing.
// One picture per design is kept for the run (until the engine restarts).
class TattooThumbnails {
public:
    static constexpr int SIZE = 256;

    // The picture of the design whose data file has this key; null (one log line) when the
    // design or its outline cannot be read. `palette` gives the inks' colours (may be null).
    static std::shared_ptr<engine::Sprite> ForDesign(const std::string& designDataKey, const PaletteData* palette);
    // The ink colour of a palette name, or a neutral grey when the palette lacks it.
    static engine::Color InkColor(const PaletteData* palette, const std::string& colorName);
};
