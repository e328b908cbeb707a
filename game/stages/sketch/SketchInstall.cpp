/*
 * Builds the two animated props of the sketch stage, the stencil sheet and the gloved hand, and
 * wires them to the stage component. Each prop is a hidden holder placed at the work place, with
 * an Animator whose clips move a named child. SketchStage later switches the holders on and sets
 * the triggers defined here, so the child order, child names and trigger names tie the two files
 * together.
 */
#include "game/stages/sketch/SketchInstall.h"

#include <memory>

#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "game/stages/sketch/GloveModel.h"
#include "game/stages/tattoo/TattooStage.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The stencil sheet, lying on the skin at rest (the design plane is the local X-Z plane).
constexpr Vector3 kOnSkin{0, 0.0012f, 0}, kFlat{90, 0, 0};
// The raised pose serves both as the sheet's resting place at install and as the first key of
// ToSkin, so the drop starts without a jump.
constexpr Vector3 kAbove{0, 0.05f, 0.03f}, kTiltedAbove{60, 0, 0};

// The clips address the child by the name "Stencil", and the trigger names must match those
// SketchStage hashes in its constructor.
std::shared_ptr<engine::AnimatorController> StencilController() {
    auto toSkin = std::make_shared<engine::AnimationClip>("ToSkin", 0.4f);
    toSkin->AddPositionKey("Stencil", 0, kAbove).AddPositionKey("Stencil", 0.4f, kOnSkin);
    toSkin->AddRotationKey("Stencil", 0, kTiltedAbove).AddRotationKey("Stencil", 0.4f, kFlat);
    // Peeled off from the edge nearest the player, upwards and away.
    auto fromSkin = std::make_shared<engine::AnimationClip>("FromSkin", 0.6f);
    // Starts from the pose in which ToSkin ends, so the peel begins where the sheet lies.
    fromSkin->AddPositionKey("Stencil", 0, kOnSkin)
        .AddPositionKey("Stencil", 0.2f, {0, 0.02f, 0.02f})
        .AddPositionKey("Stencil", 0.6f, {0, 0.1f, 0.09f});
    fromSkin->AddRotationKey("Stencil", 0, kFlat)
        .AddRotationKey("Stencil", 0.2f, {70, 0, 0})
        .AddRotationKey("Stencil", 0.6f, {40, 0, 0});
    auto c = std::make_shared<engine::AnimatorController>("SketchContainer");
    c->AddTrigger("ToSkin").AddTrigger("FromSkin");
    c->AddState("Off");
    c->AddState("ToSkin", toSkin);
    c->AddState("FromSkin", fromSkin);
    c->AddAnyStateTransition("ToSkin", 0).If("ToSkin");
    c->AddAnyStateTransition("FromSkin", 0.05f).If("FromSkin");
    return c;
}

// No trigger leads to Press: SketchStage just switches the hand on for it, so the press relies on
// being the state the controller starts in. RemoveSketch is reached by its trigger.
std::shared_ptr<engine::AnimatorController> HandController() {
    constexpr Vector3 kAside{0.12f, 0.05f, -0.08f};
    auto press = std::make_shared<engine::AnimationClip>("Press", 1.6f);
    // Down on the sheet by 0.35 s, rubbing from side to side until 1.1 s, then off to the side.
    press->AddPositionKey("Model", 0, {0.16f, 0.09f, -0.12f})
        .AddPositionKey("Model", 0.35f, {0, 0.014f, -0.01f})
        .AddPositionKey("Model", 0.6f, {0.02f, 0.013f, 0.01f})
        .AddPositionKey("Model", 0.85f, {-0.02f, 0.013f, -0.01f})
        .AddPositionKey("Model", 1.1f, {0.015f, 0.013f, 0.0f})
        .AddPositionKey("Model", 1.6f, kAside);
    press->AddRotationKey("Model", 0, {0, -30, 0}).AddRotationKey("Model", 0.35f, {0, -10, 0}).AddRotationKey("Model", 1.6f, {0, -25, 0});
    auto remove = std::make_shared<engine::AnimationClip>("RemoveSketch", 0.6f);
    // Begins at the spot and angle where Press leaves the hand. It reaches the near edge at 0.15 s
    // and lifts until 0.6 s, the same length as the sheet's FromSkin clip.
    remove->AddPositionKey("Model", 0, kAside)
        .AddPositionKey("Model", 0.15f, {0, 0.016f, -0.07f})
        .AddPositionKey("Model", 0.6f, {0, 0.11f, 0.05f});
    remove->AddRotationKey("Model", 0, {0, -25, 0}).AddRotationKey("Model", 0.15f, {-10, 0, 0}).AddRotationKey("Model", 0.6f, {-40, 0, 0});
    auto c = std::make_shared<engine::AnimatorController>("Hand");
    c->AddTrigger("RemoveSketch");
    c->AddState("Press", press);
    c->AddState("RemoveSketch", remove);
    c->AddAnyStateTransition("RemoveSketch", 0.1f).If("RemoveSketch");
    return c;
}

}  // namespace

SketchStageObjects InstallSketchStage(GameObject& stageObject, GameObject* workPlace, engine::Ref<TattooStage> tattooStage) {
    SketchStageObjects out;
    // Without a work place the props are laid at the world origin, and the stencil gets no place,
    // which makes SketchStage skip showing the work model.
    const Vector3 at = workPlace ? workPlace->transform()->position() : Vector3{0, 0, 0};

    // Must be created before the hand: SketchStage takes the container as child 0 and the hand as
    // child 1.
    GameObject* container = GameObject::Create("SketchContainer", &stageObject);
    container->transform()->SetPosition(at);
    GameObject* sheet = GameObject::Create("Stencil", container->transform());
    sheet->transform()->SetLocalPosition(kAbove);
    sheet->transform()->SetLocalEulerAngles(kTiltedAbove);
    auto* sprite = sheet->AddComponent<engine::SpriteRenderer>();
    sprite->sortingOrder = 5;  // over the skin and the outline
    container->AddComponent<engine::Animator>()->SetController(StencilController());
    auto* stencil = container->AddComponent<SketchStencil>();
    stencil->_sheet = sprite;
    if (workPlace) stencil->_workPlace = workPlace->transform();
    container->SetActive(false);

    GameObject* hand = GameObject::Create("Hand", &stageObject);
    hand->transform()->SetPosition(at);
    GameObject* model = GameObject::Create("Model", hand->transform());
    // Same position as the first key of Press, so the hand doesn't jump when it is switched on.
    model->transform()->SetLocalPosition({0.16f, 0.09f, -0.12f});
    model->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    GloveModel::Build(*model);
    hand->AddComponent<engine::Animator>()->SetController(HandController());
    hand->SetActive(false);

    // Added after both children exist, because its Awake looks them up by index.
    auto* stage = stageObject.AddComponent<SketchStage>();
    stage->_tattooStage = tattooStage;
    out.stage = stage;
    out.stencil = stencil;
    return out;
}
