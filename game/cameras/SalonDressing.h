#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
}  // namespace engine

// The furniture and dressing of the salon's rooms, built from simple shapes: the tattoo bench the
// visitor sits on, the artist's trolley with the machine and ink bottles, framed flash sheets of
// the content's own designs, the lamp with its cone of light, plants, rugs, the reception desk and
// sofa, and soft contact shadows under them. Textures are drawn here at start-up (wood planks, the
// shadow blob, the light cone, the flash sheets).
class SalonDressing {
public:
    // The tattoo room around the visitor's place `v` (the visitor faces +z, the bench behind it).
    static void DressTattooRoom(engine::GameObject* room, engine::Vector3 v, const std::filesystem::path& contentDir);
    // The reception in front of the back wall.
    static void DressLobby(engine::GameObject* lobby, engine::Vector3 v, const std::filesystem::path& contentDir);
    // A soft dark blob lying on the floor under `parent` (w x d metres), for contact shadows.
    static engine::GameObject* Shadow(engine::GameObject* parent, engine::Vector3 at, float w, float d, float strength = 0.55f);
    // The work table's top seen in every close-up: wood with its grain, the disposable cover the
    // skin is laid on (centred on the work place, `top` in the table's space) and a folded towel.
    static void DressWorkTable(engine::GameObject* table, engine::Vector3 top);
    // The floor's wooden planks and the walls' plaster.
    static std::shared_ptr<engine::Material> FloorMaterial();
    static std::shared_ptr<engine::Material> WallMaterial(engine::Color tint);
    // A framed sheet of one design (its colour layers and outline on paper), or a blank sheet when
    // the design's pictures are missing.
    static engine::GameObject* FlashSheet(engine::GameObject* parent, const std::filesystem::path& designDir, engine::Vector3 at,
                                          float yaw, float width);
};
