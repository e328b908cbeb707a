#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class AnimatorController;
}  // namespace engine

// A visitor's figure, built procedurally as a stylised low-poly person: head, torso, arms, legs,
// feet, hair variants, glasses, earrings, piercings, eyes and teeth, on a bone hierarchy driven by
// an animation state machine (on the root's first child, "Model") with the states and triggers the
// visitor's animations use. The component on the root lists the parts and materials the dressing
// sets (skin, hair, eyes, teeth, torso, legs, feet; the variant arrays; the colour arrays) and the
// attachment points of the tattooed body parts, under the names the dressing uses.
class VisitorFigure : public engine::Component {
public:
    VisitorFigure() = default;
    VisitorFigure(const VisitorFigure&) = default;

    static void Build(engine::GameObject& root, bool girl);
    static std::shared_ptr<engine::AnimatorController> Controller();

    std::shared_ptr<engine::Material> _skinMaterial, _hairMaterial, _eyesMaterial, _teethMaterial, _torsoMaterial,
        _legsMaterial, _feetMaterial, _glassesMaterial, _earringsMaterial, _piercingMaterial;
    engine::Ref<engine::GameObject> _feet;
    std::vector<engine::Ref<engine::GameObject>> _torsoType, _legsType, _hairType, _glassesType, _earringsType,
        _piercingType, _bodyPartWithTattooParents;
    std::vector<engine::Color> _glassesColor, _accessoryColor;
};
