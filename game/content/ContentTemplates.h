#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Vector2.h"

#include "game/content/AreaCatalogData.h"
#include "game/content/DesignData.h"

namespace engine {
class GameObject;
class PaintableTexture;
class Transform;
struct Image;
}

// Registers the templates made from the generated content under the game's asset keys:
// - work models and visitor body parts of every body area (a skin patch the size of the area
//   with its own paintable texture, stored inactive);
// - tattoo outlines: one sprite on the root, or two child sprites for a two-part outline, stored
//   fully transparent;
// - tattoo templates (stored inactive): child "Contour" holds one SplinePath per contour path, in
//   drawing order, with its triggers in the group "contour" named "left", "right", "transition"
//   or "radius:<width in world units>" (the game binds their callbacks); child "OutlineMask" the
//   outline as a projected painting mask; child "Layers" one child per colour layer ("Layer_1"...)
//   placed at the painting machine's start, with its internal mask, its counters (one, or two for
//   a double tattoo, threshold = the completion share) and its dotted sketch (child "Sketch", whose
//   first child is the second part's sketch on a double tattoo).
// The game's own components are added by the game's builders on top of these.
class ContentTemplates {
public:
    // Reads the catalogue, areas and designs under `contentDir`; returns the number of templates
    // registered (0 with one log line when the content is missing).
    static int Register(const std::filesystem::path& contentDir);

    static void BuildBodyPart(engine::GameObject& root, bool girl, const AreaCatalogData::Area& area, bool alternative,
                              bool visitorPart);
    static void BuildOutline(engine::GameObject& root, const DesignData& design, const std::filesystem::path& contentDir);
    static void BuildTattoo(engine::GameObject& root, const DesignData& design, const std::filesystem::path& contentDir);

    // Gives a work model or body part the tone of the visitor's skin texture (its average colour,
    // since the patch does not share the skin texture's layout) as its clean content.
    static void MatchSkin(engine::PaintableTexture& paintable, const engine::Image& skin);

    // The world extent of the work model's paintable patch lying under `workPlace` (its newest
    // child with a paintable plane; the model may still be hidden), or nothing when there is none.
    static std::optional<engine::Vector2> PatchUnder(const engine::Transform* workPlace);

    static constexpr int kWorkTextureSize = 512;
};
