#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "JsonSource.h"
#include "SvgPath.h"

// One tattoo design read from its source: contour paths in drawing order with their triggers,
// colour layers with their regions, the outline split. `Load` checks every rule a design must
// keep and fails with the source line; `Write` renders all of the design's pictures and data.
class Design {
public:
    struct Trigger {
        double s = 0;        // arc length in design units
        std::string op;      // "left", "right", "transition", "radius"
        double width = 0;    // line width after a radius change (design units)
        int node = -1;       // segment end a turn belongs to
    };
    struct Contour {
        SubPath sub;
        Polyline line;
        std::vector<Trigger> triggers;  // by position
    };
    struct Layer {
        std::vector<std::vector<SubPath>> parts;  // one region, or two for a double tattoo
        double share = 0.8;
        std::string ink;
        std::optional<Pt> start;
    };

    static Design Load(const std::filesystem::path& source);
    // Writes the pictures and data into <contentDir>/.../Tattoo_Designs/<id>/.
    void Write(const std::filesystem::path& contentDir) const;

    std::string id, title;
    int width = 512, height = 512;
    double worldSize = 0.16;
    double lineWidth = 9;
    bool isDouble = false;
    std::vector<Contour> contours;
    std::vector<Layer> layers;
    std::vector<std::vector<int>> outlineParts;  // empty: one outline picture

    // The line width at arc length s of contour c.
    double WidthAt(const Contour& c, double s) const;

    static constexpr double kSharpTurnDegrees = 55;
};
