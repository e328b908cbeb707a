#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {
class Sprite;
struct Image;
}  // namespace engine
struct PaletteData;

// Pictures of the tattoos for the pack bar, drawn at run time from the generated designs: each
// colour layer's mask filled with its suggested ink, the outline on top, cropped to the drawing.
// A picture is drawn once a process (the sprite showing it, once per engine run).
class TattooThumbnails {
public:
    static constexpr int SIZE = 256;

    // What a design is drawn from: its colour layers' masks with their ink names, and its outline.
    struct DesignPictures {
        struct Layer {
            std::shared_ptr<const engine::Image> mask;
            std::string ink;
        };
        std::string id;
        std::vector<Layer> layers;  // the readable ones, in order
        std::vector<std::shared_ptr<const engine::Image>> outlines;
    };

    // The picture of the design whose data file has this key; null (one log line) when the
    // design or its outline cannot be read. `palette` gives the inks' colours (may be null).
    static std::shared_ptr<engine::Sprite> ForDesign(const std::string& designDataKey, const PaletteData* palette);
    // The ink colour of a palette name, or a neutral grey when the palette lacks it.
    static engine::Color InkColor(const PaletteData* palette, const std::string& colorName);
    // Reads the design file `designFile` and the pictures it names under `contentDir` (decoded
    // pictures are shared through the image cache). Nothing (one log line, naming `who`) when the
    // design cannot be read; missing layer pictures are left out, the loader logs them.
    static std::optional<DesignPictures> LoadPictures(const std::filesystem::path& contentDir,
                                                      const std::filesystem::path& designFile, const std::string& who);
};
