/*
 * Builds the objects of the area selection in code and wires their references together. The hands
 * go under the stage object, the widgets under a canvas, and the camera and work place are
 * separate objects created inactive and switched on after their fields are set. The references to
 * the three main components are returned to the caller. A separate function prepares a visitor, so
 * it can be applied to each visitor root independently of the stage.
 */
#include "game/stages/TattooAreaSelectionInstall.h"

#include <string>

#include "engine/ui/ShapeSprites.h"
#include "game/library/foundation/LocaleText.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/CameraAreaData.h"
#include "game/content/VisitorFigure.h"

namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// Returns the object inactive, so the caller can add components and fill in their references
// first; the caller must switch it on itself. When the neighbouring object belongs to no scene,
// the new one is made without naming a scene.
GameObject* CreateInScene(GameObject& near, const char* name) {
    GameObject* go = near.scene() ? GameObject::CreateIn(*near.scene(), name) : GameObject::Create(name);
    go->SetActive(false);
    return go;
}

// A widget that starts hidden (scale 0) until the browsing shows it.
ui::RectTransform* HiddenWidget(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    ui::RectTransform* rt = ui::RectTransform::Create(name, parent, anchor, position, size);
    rt->SetLocalScale({0, 0, 0});
    return rt;
}

// Builds the button at full size and then scales it to 0, so position and size are already right
// when the scale is raised. The label goes through localisation whether it is a text key such as
// SID_LETS_TATTOO or a bare arrow sign.
ui::RectTransform* HiddenButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                                engine::Color color, const char* label, float labelSize) {
    // The cast is unchecked and relies on a button's transform being a RectTransform.
    auto* rt = static_cast<ui::RectTransform*>(ui::Button::Create(name, parent, anchor, position, size, color)->transform());
    rt->SetLocalScale({0, 0, 0});
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(rt->gameObject(), label, labelSize));
    return rt;
}


}  // namespace

TattooAreaSelectionObjects InstallTattooAreaSelectionStage(GameObject& stageObject) {
    TattooAreaSelectionObjects out;

    GameObject* hands = GameObject::Create("Hands", &stageObject);
    GameObject* model = GameObject::Create("Model", hands);
    auto controller = std::make_shared<engine::AnimatorController>("Hands");
    // The trigger name must match the string that TattooAreaSelectionStage hashes in its
    // constructor, or its SetTrigger call would not start the crunch.
    controller->AddTrigger("Crunch");
    controller->AddState("Idle");
    controller->AddState("Crunch");
    // Leaving from any state means the trigger works whichever state is current; the argument of
    // If names the trigger, the other one the target state.
    controller->AddAnyStateTransition("Crunch").If("Crunch");
    model->AddComponent<engine::Animator>()->SetController(controller);
    auto* stage = stageObject.AddComponent<TattooAreaSelectionStage>();
    // Must be set before the stage object is switched on, because the stage's Awake looks up the
    // animator through this reference.
    stage->_hands = hands;
    out.stage = stage;

    GameObject* canvas = ui::Canvas::FindOrCreate("Canvas", "AreaSelectionCanvas", stageObject);
    GameObject* panel = ui::RectTransform::CreateStretched("TattooAreaSelectionButtons", canvas)->gameObject();
    const engine::Color arrow(0.12f, 0.12f, 0.16f, 0.8f), action(0.91f, 0.27f, 0.42f, 1);
    // The two arrows mirror each other about the middle of the panel: 0.85 and 0.15 both lie 0.35
    // from 0.5, at the same height.
    ui::RectTransform* next = HiddenButton("NextAreaButton", panel, {0.85f, 0.3f}, {0, 0}, {180, 180}, arrow, ">", 96);
    ui::RectTransform* previous = HiddenButton("PreviousAreaButton", panel, {0.15f, 0.3f}, {0, 0}, {180, 180}, arrow, "<", 96);
    ui::RectTransform* confirm =
        HiddenButton("LetsTattooButton", panel, {0.5f, 0.135f}, {0, 0}, {640, 200}, action, "SID_LETS_TATTOO", 64);
    // Sits at the arrows' height of 0.3 and halfway between them, so moving the arrows means
    // moving the counter too.
    ui::RectTransform* counter = HiddenWidget("AreaCounter", panel, {0.5f, 0.3f}, {0, 0}, {300, 120});
    auto* counterText = counter->gameObject()->AddComponent<ui::Text>();
    counterText->fontSize = 64;
    counterText->SetColor(engine::Color(1, 1, 1, 1));
    // Height and side come from CameraAreaData, so the outline follows those shared constants
    // instead of repeating their numbers here.
    ui::RectTransform* frame = HiddenWidget("AreaBorders", panel, {0.5f, CameraAreaData::kFrameCentreY}, {0, 0},
                                            {CameraAreaData::kFrameSide, CameraAreaData::kFrameSide});
    // The frame marks the browsed area: a rounded outline over the view.
    ui::Image::AddSliced(frame->gameObject(), engine::Color(1, 1, 1, 0.85f), false, ui::ShapeSprites::RoundedFrame());

    GameObject* camera = CreateInScene(stageObject, "Tattoo_Area_Selection_Camera");
    auto* virtualCamera = camera->AddComponent<engine::VirtualCamera>();
    virtualCamera->SetEnabled(false);
    camera->AddComponent<engine::CameraRecomposer>()->SetEnabled(false);
    auto* cameraController = camera->AddComponent<SelectionTattooAreaCameraController>();
    cameraController->_nextAreaButtonRect = next;
    cameraController->_previousAreaButtonRect = previous;
    cameraController->_letsTattooButtonRect = confirm;
    cameraController->_counterRect = counter;
    cameraController->_areaBordersRect = frame;
    cameraController->_counterText = counterText;
    cameraController->_virtualCamera = virtualCamera;
    // Comes after all the assignments above, so the controller does not become active with its
    // widget references still empty.
    camera->SetActive(true);
    out.cameraController = cameraController;

    GameObject* workPlace = CreateInScene(stageObject, "TattooAreaSelector");
    GameObject* visibleSkin = GameObject::Create("VisibleSkin", workPlace);
    // Both skin layers start switched off and wait for ChangeSkinState to show them, while the
    // model's parent below stays on.
    visibleSkin->SetActive(false);
    GameObject* skinForTattoo = GameObject::Create("SkinForTattoo", workPlace);
    skinForTattoo->SetActive(false);
    GameObject* parent = GameObject::Create("TattooAreaParent", workPlace);
    auto* selector = workPlace->AddComponent<TattooAreaSelector>();
    selector->_visibleSkin = visibleSkin;
    selector->_skinForTattoo = skinForTattoo;
    selector->_tattooAreaParent = parent;
    workPlace->SetActive(true);
    out.areaSelector = selector;
    return out;
}

// Can be called again on the same visitor: an existing selector is reused, so its event handlers
// are not doubled. The attachment points are overwritten when a figure is found and otherwise left
// as they were.
VisitorBodyPartForTattooSelector* InstallVisitorBodyPartForTattooSelector(GameObject& visitorRoot) {
    auto* selector = visitorRoot.GetComponent<VisitorBodyPartForTattooSelector>();
    if (!selector) selector = visitorRoot.AddComponent<VisitorBodyPartForTattooSelector>();
    if (auto* figure = visitorRoot.GetComponent<VisitorFigure>())
        selector->_bodyPartWithTattooParents = figure->_bodyPartWithTattooParents;
    return selector;
}
