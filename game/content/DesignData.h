#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

// A generated tattoo design: its contour paths (points in design units, y down) with their
// triggers, its colour layers with their mask pictures, and the outline, sketch and stencil.
struct DesignData {
    struct Trigger {
        float t = 0;        // position along the path, 0..1 of its length
        std::string op;     // "left", "right", "transition" or "radius"
        float width = 0;    // line width after a "radius" trigger (design units)
    };
    struct Path {
        std::vector<engine::Vector2> points;
        float length = 0;
        bool closed = false;
        std::vector<Trigger> triggers;
    };
    struct LayerPart {
        std::string mask;
        long area = 0;
    };
    struct Layer {
        std::string mask;                 // the whole layer
        std::vector<LayerPart> parts;     // the two parts of a double tattoo's layer
        std::vector<std::string> sketches;  // dotted sketch; a second one for a double tattoo
        float share = 0.8f;               // painted share at which the layer is complete
        std::string ink;                  // suggested ink (a ColorNames name)
        long area = 0;                    // mask pixels
        float bounds[4] = {0, 0, 0, 0};   // x0, y0, x1, y1 in design units
        engine::Vector2 start;            // where the painting machine starts
    };

    std::string id, title;
    int width = 0, height = 0;
    float worldSize = 0.16f;  // world width of the whole design
    float lineWidth = 9;
    bool isDouble = false;
    std::vector<Path> paths;
    std::vector<Layer> layers;
    std::vector<std::string> outline;  // one picture, or two for a two-part outline
    std::string sketch, stencil;

    // Fails (with a reason in `error`) on anything missing or of the wrong type.
    static std::optional<DesignData> FromJson(const nlohmann::json& j, std::string& error);
    // Reads a design file; logs one line and returns null when it is missing or malformed.
    static std::shared_ptr<DesignData> LoadFile(const std::filesystem::path& file);

    int TransitionCount() const;
    // A point in design units mapped to the design's local plane (metres, centred, y up).
    engine::Vector2 ToLocal(engine::Vector2 designPoint) const;
};
