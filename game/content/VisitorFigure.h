#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Material;
class AnimatorController;
class Mesh;
}  // namespace engine

// A visitor's figure: one smooth skinned body with the head, hands, face, hair, clothes, shoes and
// accessories meshed by the content generator (see FigureShape), on a bone hierarchy driven by an
// animation state machine (on the root's first child, "Model") with the states and triggers the
// visitor's animations use. Without the generated meshes it builds a plain stand-in figure. The component on the root lists the parts and materials the dressing
// sets (skin, hair, eyes, teeth, torso, legs, feet; the variant arrays; the colour arrays) and the
// attachment points of the tattooed body parts, under the names the dressing uses.
class VisitorFigure : public engine::Component {
public:
    VisitorFigure() = default;
    VisitorFigure(const VisitorFigure&) = default;

    using Meshes = std::map<std::string, std::shared_ptr<engine::Mesh>>;

    static void Build(engine::GameObject& root, bool girl);
    static std::shared_ptr<engine::AnimatorController> Controller(bool girl = false);
    // The generated meshes of one visitor kind (by part name); Build uses them from then on.
    static void UseMeshes(bool girl, Meshes meshes);
    static const Meshes& MeshesOf(bool girl);
    // Reads the generated meshes under `contentDir`, one log line per missing or broken part;
    // returns how many parts were read.
    static int LoadMeshes(const std::string& contentDir, bool girl);
    // Where attachment point `index` sits on the figure at rest (figure space).
    static engine::Vector3 AttachmentRest(bool girl, int index);
    // Where the visitor stands while waiting at the door, before walking to the table.
    static engine::Vector3 DoorPlace();

    std::shared_ptr<engine::Material> _skinMaterial, _hairMaterial, _eyesMaterial, _teethMaterial, _torsoMaterial,
        _legsMaterial, _feetMaterial, _glassesMaterial, _earringsMaterial, _piercingMaterial;
    engine::Ref<engine::GameObject> _feet;
    std::vector<engine::Ref<engine::GameObject>> _torsoType, _legsType, _hairType, _glassesType, _earringsType,
        _piercingType, _bodyPartWithTattooParents;
    std::vector<engine::Color> _glassesColor, _accessoryColor;
};
