/*
 * Builds the hand, towel, dirt and splat objects of the skin-cleaning step and fills in the
 * settings of the components that run them. The installers only prepare: the hand, the towel and
 * the splat mask start inactive, the splat brush disabled and the dirt both inactive and
 * transparent, and CleanStage, InkDirt and InkSplat bring them out when events arrive. Object and
 * trigger names are part of the contract, since the animation clips find their target by name and
 * CleanStage fires the trigger by the hash of its name.
 */
#include "game/stages/clean/CleanInstall.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "game/stages/clean/InkStainArt.h"
#include "game/stages/sketch/GloveModel.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Side of a dirt layer in world units. DirtLayer turns it into pixels per unit, so a texture of
// another resolution still covers the same patch of skin.
constexpr float kDirtWorldSize = 0.2f;

// Both clips move the child called "Model", so that name must match the object made in
// InstallCleanStage. "Hide" starts from the hover pose that "Idle" settles into, which keeps the
// change from one clip to the other free of a jump.
std::shared_ptr<engine::AnimatorController> HandController() {
    constexpr Vector3 kHover{0.02f, 0.03f, 0.125f};  // at the dirt's far edge, clear of the view
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 2.0f);
    // The first key repeats the local position the model is given in InstallCleanStage; change
    // both together, or the hand will jump when the clip starts.
    idle->AddPositionKey("Model", 0, {0.16f, 0.1f, -0.14f})
        .AddPositionKey("Model", 0.5f, kHover)
        .AddPositionKey("Model", 1.25f, kHover + Vector3{0, 0.006f, 0})
        .AddPositionKey("Model", 2.0f, kHover);
    idle->AddRotationKey("Model", 0, {0, -30, 0}).AddRotationKey("Model", 0.5f, {10, 0, 0});
    // The wipe: down across the skin towards the player, then out of the way.
    auto hide = std::make_shared<engine::AnimationClip>("Hide", 1.1f);
    // The stroke itself runs from 0.15 s to 0.65 s, z going from 0.09 to -0.06. The waits in
    // CleanStage::RemoveDirtRoutine are set against these times: the first dirt layer starts to
    // fade 0.55 s after the trigger, late in the stroke.
    hide->AddPositionKey("Model", 0, kHover)
        .AddPositionKey("Model", 0.15f, {0, 0.016f, 0.09f})
        .AddPositionKey("Model", 0.65f, {0.01f, 0.015f, -0.06f})
        .AddPositionKey("Model", 1.1f, {0.16f, 0.1f, -0.16f});
    hide->AddRotationKey("Model", 0, {10, 0, 0}).AddRotationKey("Model", 0.65f, {0, 5, 0}).AddRotationKey("Model", 1.1f, {0, -30, 0});
    auto c = std::make_shared<engine::AnimatorController>("CleanHand");
    c->AddTrigger("Hide");
    c->AddState("Idle", idle);
    c->AddState("Hide", hide);
    // Leaving from any state lets the wipe begin even while the hand is still coming in; the 0.1 s
    // blend covers the difference in pose.
    c->AddAnyStateTransition("Hide", 0.1f).If("Hide");
    return c;
}

// Makes one flat stain: the sprite is turned 90 degrees about x to lie on the skin, and each layer
// gets a height and a material of its own so the two can be faded separately.
GameObject* DirtLayer(const char* name, GameObject& parent, uint32_t seed, float height) {
    GameObject* g = GameObject::Create(name, parent.transform());
    g->transform()->SetLocalPosition({0, height, 0});
    g->transform()->SetLocalEulerAngles({90, 0, 0});
    auto tex = InkStainArt::Dirt(seed);
    auto* r = g->AddComponent<engine::SpriteRenderer>();
    // Pixels per unit is texture width over world size: 256 / 0.2 = 1280, which makes the sprite
    // 0.2 wide.
    r->sprite = std::make_shared<engine::Sprite>(tex, engine::Rect(0, 0, float(tex->width()), float(tex->height())),
                                                 engine::Vector2(0.5f, 0.5f), float(tex->width()) / kDirtWorldSize, tex->name());
    r->sortingOrder = 6;
    auto material = std::make_shared<engine::Material>("Unlit", name);
    material->SetColor(engine::Color(1, 1, 1, 0));  // faded in when painting ends
    r->SetSharedMaterial(material);
    return g;
}

}  // namespace

// Works without a work place too: the hand then stands at the origin and the dirt goes to the root
// of the stage object's scene, or is created without a given scene if there is none.
CleanStageObjects InstallCleanStage(GameObject& stageObject, GameObject* workPlace) {
    CleanStageObjects out;
    const Vector3 at = workPlace ? workPlace->transform()->position() : Vector3{0, 0, 0};

    // Has to become the first child of the stage object, because CleanStage::Awake takes its
    // animator from child 0.
    GameObject* hand = GameObject::Create("CleanHand", &stageObject);
    hand->transform()->SetPosition(at);
    GameObject* model = GameObject::Create("Model", hand->transform());
    model->transform()->SetLocalPosition({0.16f, 0.1f, -0.14f});
    model->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    GloveModel::Build(*model);
    GameObject* towel = GameObject::Create("CleanerTool", model->transform());
    towel->transform()->SetLocalPosition({0, -0.002f, 0.05f});
    towel->transform()->SetLocalEulerAngles({0, 12, 0});
    towel->AddComponent<engine::MeshFilter>(engine::Mesh::Box({0.07f, 0.012f, 0.06f}));
    auto paper = std::make_shared<engine::Material>("Standard", "PaperTowel");
    paper->SetColor(engine::Color(0.96f, 0.96f, 0.93f, 1));
    towel->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paper);
    // CleanStage::StartStage shows the towel 0.9 s into the stage, later than the hand that holds
    // it.
    towel->SetActive(false);
    hand->AddComponent<engine::Animator>()->SetController(HandController());
    hand->SetActive(false);

    auto* stage = stageObject.AddComponent<CleanStage>();
    stage->_handModel = hand;
    stage->_cleanerTool = towel;
    out.stage = stage;

    // The dirt listens from the start of the level: painting ends in the tattoo stage.
    GameObject* dirtObject = workPlace ? GameObject::Create("InkDirt", workPlace)
                                       : (stageObject.scene() ? GameObject::CreateIn(*stageObject.scene(), "InkDirt")
                                                              : GameObject::Create("InkDirt"));
    GameObject* parent = GameObject::Create("DirtParent", dirtObject->transform());
    // The layers lie 0.0002 apart so that they don't share one plane. The seeds are fixed, so the
    // stains look the same in every level.
    GameObject* first = DirtLayer("FirstDirt", *parent, 11, 0.0022f);
    GameObject* second = DirtLayer("SecondDirt", *parent, 23, 0.0024f);
    // Only the parent of the layers is switched off. InkDirt sits on the object above it, which
    // must stay active to hear OnInkDirtShowed.
    parent->SetActive(false);
    auto* dirt = dirtObject->AddComponent<InkDirt>();
    dirt->_dirtParent = parent;
    dirt->_firstDirt = first;
    dirt->_secondDirt = second;
    out.dirt = dirt;
    return out;
}

InkSplat* InstallInkSplat(GameObject* machine, engine::SphereBrush* splatBrush) {
    if (!machine || !splatBrush) {
        engine::Log::Error("Ink splat: no tattoo machine or splat brush to give splats to; misses leave no stain");
        return nullptr;
    }
    // As a child of the brush's object, the mask moves with the brush and the splat lands where
    // the brush is.
    GameObject* maskObject = GameObject::Create("SplatMask", splatBrush->gameObject()->transform());
    auto* mask = maskObject->AddComponent<engine::PaintMask>();
    mask->SetProjected(true);
    mask->SetWorldSize({0.03f, 0.03f});
    maskObject->SetActive(false);
    // Only the splat's own mask shapes the splat, not the outline's.
    splatBrush->masks = {mask};
    // The mask is 0.03 wide, so its sides are 0.015 from the centre and a radius of at least 0.016
    // reaches past them. A smaller radius such as 0.01 is raised to 0.016; a larger one such as
    // 0.02 is kept.
    splatBrush->radius = std::max(splatBrush->radius, 0.016f);
    splatBrush->SetEnabled(false);
    auto* splat = machine->AddComponent<InkSplat>();
    splat->_mask = mask;
    splat->_hitNearby = splatBrush;
    for (uint32_t seed : {3u, 7u, 19u}) splat->_splat.push_back(InkStainArt::Splat(seed));
    return splat;
}
