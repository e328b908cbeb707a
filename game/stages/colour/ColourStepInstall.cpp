/*
 * Builds the objects of the colouring step in code and connects them through the components'
 * public settings. InstallColourStep makes what doesn't depend on the design: the machine with its
 * brush and movement limits, the drag area and layer label on the canvas, and the border ring on
 * the work place. InstallColourLayers handles one tattoo template, gathering the masks, counters,
 * sketches and start positions of its layers into TattooBeatAccuracy. Nearly everything starts
 * hidden, disabled or at zero scale, to be brought out later. The round pictures are kept in the
 * engine context and reused when the step is built again.
 */
#include "game/stages/colour/ColourStepInstall.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/ContinuousPainter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/SphereBrush.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "game/stages/colour/PaintingTattooMachineCanvas.h"
#include "game/stages/colour/PaintingTattooMachineMovement.h"
#include "game/stages/colour/PaintingTattooMachineSettings.h"
#include "game/stages/colour/TattooBeatAccuracy.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Heights above the skin of the colouring machine's tip.
constexpr float kRaisedY = 0.03f;
constexpr float kLoweredY = 0.0f;
constexpr float kBrushRadius = 0.009f;   // a colouring tip about 2 cm across on the skin
// Applied to x and z separately, so the permitted area is a square of side 0.28 and not a circle.
constexpr float kReach = 0.14f;          // how far from the work place's centre the tip may go

GameObject* Inactive(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}

// A round picture: a disc (soft edge) or a ring, white, for tinting.
std::shared_ptr<engine::Texture2D> RoundTexture(int size, bool ring, const char* name) {
    auto tex = engine::Texture2D::Create(size, size, engine::Color(1, 1, 1, 0), name);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a share of the half width: 0 in the middle, 1 at the
            // middle of a side and about 1.41 in a corner. Both shapes end at or before 1, so the
            // corners stay clear.
            const float d = std::hypot(x - c, y - c) / c;
            float a;
            if (ring) {
                // A dashed ring: the frame of the body area.
                const float angle = std::atan2(y - c, x - c);
                // Adding 7 makes the angle positive, from about 3.86 to 10.14. With a negative
                // angle fmod would give a negative result, which always passes the test, and that
                // half of the ring would be solid. Each 0.26 rad holds 0.16 of dash and 0.10 of
                // gap, about 24 dashes in all.
                const bool dash = std::fmod(angle + 7.0f, 0.26f) < 0.16f;
                a = (d > 0.9f && d < 0.98f && dash) ? 1.0f : 0.0f;
            } else {
                // Opaque up to 65% of the radius, then fading evenly to nothing at the rim: d =
                // 0.825 gives 0.175 / 0.35 = 0.5.
                a = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
            }
            tex->SetPixel(x, y, engine::Color(1, 1, 1, a));
        }
    tex->MarkAllDirty();
    return tex;
}

// The round pictures drawn in this run, by name: every level builds the colour step again.
struct RoundTextures {
    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> byName;
};

// Textures are kept by name, and only the size is checked on reuse. A name must therefore stand
// for either a disc or a ring, never both, or the second caller gets the first one's picture.
std::shared_ptr<engine::Sprite> RoundSprite(int size, bool ring, float worldWidth, const char* name) {
    auto& kept = engine::EngineContext::Current().Get<RoundTextures>().byName[name];
    // Redrawing replaces just the kept entry; sprites made earlier share ownership of their old
    // texture and go on using it.
    if (!kept || kept->width() != size) kept = RoundTexture(size, ring, name);
    const auto& tex = kept;
    // Pixels per unit is size over width, so the world width is independent of the resolution: 256
    // / 0.12 is about 2133 for the border ring.
    return std::make_shared<engine::Sprite>(tex, engine::Rect(0, 0, float(size), float(size)), engine::Vector2(0.5f, 0.5f),
                                            size / worldWidth, name);
}

// Every call makes a new material, so recolouring one part leaves the others as they are.
void Solid(GameObject* go, std::shared_ptr<engine::Mesh> mesh, engine::Color color, const char* name) {
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto material = std::make_shared<engine::Material>("Standard", name);
    material->SetColor(color);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// The machine: a pen-like body leaning over the tip, its needle and a grip ring.
void BuildModel(GameObject* model) {
    GameObject* body = GameObject::Create("Body", model);
    body->transform()->SetLocalPosition({0, 0.055f, -0.012f});
    body->transform()->SetLocalEulerAngles({-12, 0, 0});
    Solid(body, engine::Mesh::Capsule(0.009f, 0.075f), engine::Color(0.16f, 0.16f, 0.19f), "PaintingMachineBody");
    GameObject* grip = GameObject::Create("Grip", model);
    grip->transform()->SetLocalPosition({0, 0.022f, -0.005f});
    grip->transform()->SetLocalEulerAngles({-12, 0, 0});
    Solid(grip, engine::Mesh::Capsule(0.0105f, 0.022f), engine::Color(0.85f, 0.2f, 0.35f), "PaintingMachineGrip");
    // The parts are all placed upwards from the model's origin, which stands for the tip. That is
    // why a machine height of 0 (kLoweredY) means that the tip touches the skin.
    GameObject* needle = GameObject::Create("Needle", model);
    needle->transform()->SetLocalPosition({0, 0.006f, -0.001f});
    Solid(needle, engine::Mesh::Capsule(0.0015f, 0.012f), engine::Color(0.78f, 0.78f, 0.8f), "PaintingMachineNeedle");
}

}  // namespace

// A null work place is accepted: the machine's frame then stands at the origin and the border ring
// hangs under the selector object instead.
ColourStepObjects InstallColourStep(GameObject& canvas, GameObject* workPlace) {
    ColourStepObjects out;
    const Vector3 w = workPlace ? workPlace->transform()->position() : Vector3{};

    // The machine lives in a frame at the work place, so its heights are heights above the skin.
    GameObject* frame = GameObject::Create("PaintingTattooMachineFrame");
    frame->transform()->SetPosition(w);
    // Kept inactive while its components are added, so that their settings are in place before the
    // machine is first switched on.
    GameObject* machineObject = Inactive("PaintingTattooMachine", frame);
    machineObject->transform()->SetLocalPosition({0.25f, kRaisedY, -0.25f});  // beside the table until shown
    GameObject* model = GameObject::Create("Model", machineObject);
    BuildModel(model);
    GameObject* control = GameObject::Create("Control", machineObject);
    GameObject* fills = GameObject::Create("Fill", control);
    // The order matters: the later sibling is drawn over the earlier, so the fill lies on its
    // background. Both start empty and let touches pass through to what is below.
    for (const char* name : {"BackgroundFill", "FillImage"}) {
        GameObject* f = GameObject::Create(name, fills);
        f->AddComponent<engine::ui::RectTransform>();
        auto* image = f->AddComponent<engine::ui::Image>();
        image->type = engine::ui::Image::Type::Filled;
        image->SetFillAmount(0);
        image->raycastTarget = false;
    }
    GameObject* shadowObject = GameObject::Create("Shadow", control);
    // Cancels the machine's raised height: 0.0012 - 0.03 = -0.0288, which puts the shadow 0.0012
    // above the skin while the machine is raised.
    shadowObject->transform()->SetLocalPosition({0, 0.0012f - kRaisedY, 0});
    shadowObject->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* shadow = shadowObject->AddComponent<engine::SpriteRenderer>();
    // 0.009 * 2.2 = 0.0198 wide, a little more than the brush's 0.018 diameter, so a soft rim
    // shows around the tip.
    shadow->sprite = RoundSprite(64, false, kBrushRadius * 2.2f, "PaintingMachineShadow");
    shadow->color = engine::Color(0.1f, 0.1f, 0.12f, 0.5f);
    GameObject* brushObject = GameObject::Create("Brush", machineObject);
    auto* brush = brushObject->AddComponent<engine::SphereBrush>();
    // Starts at the same zero size as _idleRadius below; the working size is handed over
    // separately as _radiusAtbeating.
    brush->radius = 0;
    brush->hardness = 0.55f;
    brush->opacity = 1.0f;
    brushObject->AddComponent<engine::ContinuousPainter>()->SetEnabled(false);
    brushObject->AddComponent<PaintingTattooMachineSettings>()->_shadowImage = shadow;

    auto* machine = machineObject->AddComponent<PaintingTattooMachine>();
    machine->_idleRadius = 0;
    machine->_radiusAtbeating = kBrushRadius;
    machine->_offsetY = kLoweredY;
    machine->_raisedY = kRaisedY;
    // Both hiding positions are local to the frame and 0.02 above the raised height, so 0.05 over
    // the skin. The second one lies straight above the place where the machine was created.
    machine->_beforeHidePosition = {0.12f, kRaisedY + 0.02f, -0.06f};
    machine->_hidePosition = {0.25f, kRaisedY + 0.02f, -0.25f};
    machine->_defaultRotation = {0, -11.65f, 0};
    auto* movement = machineObject->AddComponent<PaintingTattooMachineMovement>();
    // About one skin millimetre per five reference pixels: the tip stays under the finger in
    // the painting close-up.
    movement->_moveSensivity = 0.0002f;
    // Unlike the heights, which are local to the frame, these limits include the work place's
    // position and so are world coordinates. With the work place at x = 1 the tip may go from 0.86
    // to 1.14.
    movement->_minBorderX = w.x - kReach;
    movement->_maxBorderX = w.x + kReach;
    movement->_minBorderZ = w.z - kReach;
    movement->_maxBorderZ = w.z + kReach;
    machineObject->AddComponent<PaintingTattooMachineCanvas>();
    out.machine = machine;

    // The drag area lies under every other widget of the canvas.
    GameObject* areaObject = GameObject::Create("ToolsMovementArea", &canvas);
    areaObject->transform()->SetAsFirstSibling();
    areaObject->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* areaImage = areaObject->AddComponent<engine::ui::Image>();
    // Fully clear, because the image is there to receive the drag and not to be seen. The image
    // and the area component are both off at first, and both have to be enabled for dragging.
    areaImage->SetColor(engine::Color(1, 1, 1, 0));
    areaImage->SetEnabled(false);
    auto* area = areaObject->AddComponent<ToolsMovementArea>();
    area->SetEnabled(false);
    out.area = area;

    // The layer label, top centre.
    GameObject* label = GameObject::Create("PaintLayersCounter", &canvas);
    auto* rt = label->AddComponent<engine::ui::RectTransform>();
    // With both anchors on one point the size delta is the label's real size, 300 by 120, whatever
    // the size of the canvas.
    rt->SetAnchors({0.5f, 0.86f}, {0.5f, 0.86f});
    rt->SetSizeDelta({300, 120});
    GameObject* textObject = GameObject::Create("PaintLayersCounterText", label);
    textObject->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* text = textObject->AddComponent<engine::ui::Text>();
    text->fontSize = 72;
    text->SetColor(engine::Color(1, 1, 1, 1));
    text->raycastTarget = false;
    // The panel is on the label itself and the text on a child, which draws the text over the
    // panel.
    auto* panel = label->AddComponent<engine::ui::Image>();
    panel->sprite = engine::ui::ShapeSprites::RoundedRect();
    panel->type = engine::ui::Image::Type::Sliced;
    panel->SetColor(engine::Color(0.08f, 0.08f, 0.12f, 0.75f));
    panel->raycastTarget = false;
    // Hidden by scale and not by deactivation, so the PaintLayersCounter added next sits on an
    // active object. Z stays at 1 as only the flat size is animated away.
    rt->SetLocalScale({0, 0, 1});
    out.layerCounter = label->AddComponent<PaintLayersCounter>();

    // The area borders and the outline lie on the work place.
    GameObject* selectorObject = GameObject::Create("TattooOutlineSelector");
    selectorObject->SetActive(false);  // woken once its settings are in
    GameObject* borders = GameObject::Create("TattooAreaBorders", workPlace ? workPlace : selectorObject);
    // The flat pictures on the skin are stacked by height: the machine's shadow at 0.0012, this
    // ring at 0.0015 and the ink dirt from 0.0022 up. Keep the order when changing one, or they
    // will cover each other differently.
    borders->transform()->SetLocalPosition({0, 0.0015f, 0});
    borders->transform()->SetLocalEulerAngles({90, 0, 0});
    // The ring is hidden twice, by zero scale here and by its disabled renderer below; showing it
    // takes both changes.
    borders->transform()->SetLocalScale({0, 0, 0});
    auto* ring = borders->AddComponent<engine::SpriteRenderer>();
    ring->sprite = RoundSprite(256, true, 0.12f, "TattooAreaBorders");
    ring->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    ring->SetEnabled(false);
    auto* selector = selectorObject->AddComponent<TattooOutlineSelector>();
    selector->_tattooAreaBorders = borders->transform();
    selector->_tattooOutlineParent = workPlace;
    selectorObject->SetActive(true);
    out.outlineSelector = selector;
    return out;
}

// Fills lists that run in parallel: index i means the same layer in the masks, counters, sketches
// and start positions. Entries are appended, so this is meant to run once for each template root.
void InstallColourLayers(GameObject& root, const DesignData& design) {
    auto* beat = root.AddComponent<TattooBeatAccuracy>();
    beat->_isDoubleTattoo = design.isDouble;
    engine::Transform* layers = root.transform()->Find("Layers");
    // The component is already on the root at this point, so a template without layers still has a
    // TattooBeatAccuracy, with empty lists.
    if (!layers) {
        engine::Log::Warning("Tattoo template '{}' has no colour layers", design.id);
        return;
    }
    for (size_t i = 0; i < layers->childCount(); ++i) {
        engine::Transform* layer = layers->GetChild(i);
        engine::Transform* maskObject = layer->Find("InternalMask");
        engine::PaintMask* mask = maskObject ? maskObject->gameObject()->GetComponent<engine::PaintMask>() : nullptr;
        // A missing mask is stored as null and not skipped, because skipping it would shift the
        // later layers against the other lists. The sketches below follow the same rule.
        beat->_internalMasks.push_back(mask);
        std::vector<engine::Ref<engine::ChangeCounter>> counters;
        for (size_t k = 0; k < layer->childCount(); ++k)
            if (auto* c = layer->GetChild(k)->gameObject()->GetComponent<engine::ChangeCounter>()) {
                // A part's picture shares its layer's frame: it lies where the layer's mask lies.
                c->PlaceRegionLike(mask);
                counters.push_back(c);
            }
        // Counters keep the order of the layer's children, and a layer without one still adds an
        // empty list to hold its index.
        beat->_paintingLayers.push_back(std::move(counters));
        engine::Transform* sketch = layer->Find("Sketch");
        beat->_colorLayerSketches.push_back(sketch ? sketch->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr);
        // Stored in the root's local space, so the start point stays right when the tattoo is
        // moved or turned. For an unrotated, unscaled root at x = 2, a layer at x = 2.05 gives
        // 0.05.
        beat->_machineStartPositions.push_back(root.transform()->InverseTransformPoint(layer->position()));
    }
    beat->_amountPaintingLayer = static_cast<int>(layers->childCount());
}
