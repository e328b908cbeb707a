/*
 * Builds the contour step's scene objects in code, from primitive meshes, generated materials and
 * a drawn arrow sprite, and wires them together. InstallTattooStage first assembles the machine
 * while its object is inactive, then adds the stage and ties the machine's finish callback to it,
 * then lays the swipe timer, progress bar and boost button on the canvas. The machine's positions
 * are offsets from the work place's world position, or from the origin when there is none. The
 * caller gets pointers to the stage, machine, timer and booster.
 */
#include "game/stages/tattoo/TattooStageInstall.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/paint/ContinuousPainter.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stages/tattoo/TattooNeedles.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Each call makes its own material; parts given the same pointer share it, so a change to the
// chrome shows on the head, tip and needles alike.
std::shared_ptr<engine::Material> Paint(const std::string& name, Color color) {
    auto m = std::make_shared<engine::Material>("Standard", name);
    m->SetColor(color);
    return m;
}

GameObject* Part(const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                 const std::shared_ptr<engine::Material>& material, Vector3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

engine::ParticleSystem* Effect(const char* name, GameObject* parent, Color from, Color to, bool loop, int burst,
                               float size, float speed) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = loop;
    ps->duration = loop ? 1.0f : 0.6f;
    ps->rateOverTime = loop ? 30.0f : 0.0f;
    if (burst > 0) ps->bursts = {{0.0f, burst}};
    ps->startLifetime = 0.3f;
    ps->startLifetimeMax = 0.6f;
    ps->startSpeed = speed * 0.5f;
    ps->startSpeedMax = speed;
    ps->startSize = size * 0.6f;
    ps->startSizeMax = size;
    ps->startColor = from;
    ps->randomBetweenColors = true;
    ps->startColorMax = to;
    ps->gravityModifier = 0.3f;
    ps->shapeAngle = 60;
    ps->maxParticles = 200;
    return ps;
}

// A right-pointing arrow outline (shaft and head), white on transparent.
std::shared_ptr<engine::Sprite> ArrowSprite() {
    // Drawn on the first call and shared afterwards, by the ghost and the fill of each arrow.
    static std::shared_ptr<engine::Sprite> shared;
    if (shared) return shared;
    const int w = 192, h = 128;
    auto tex = engine::Texture2D::Create(w, h, Color(0, 0, 0, 0), "SwipeArrow");
    // Shaft and head overlap from x 100 to 110, which leaves no gap at the joint. The head's half
    // height falls from 62.4 at x 100 to 0 at x 180, so it stays within the 64 above and below the
    // middle.
    auto inside = [&](float x, float y) {
        const float cy = h / 2.0f;
        if (x >= 12 && x < 110 && std::abs(y - cy) < 22) return true;           // shaft
        if (x >= 100 && x < 180) return std::abs(y - cy) < (180 - x) * 0.78f;  // head
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x + 0.5f, y + 0.5f)) continue;
            // An outline: the rim stays white, the inside is a lighter fill.
            bool rim = false;
            // Looks 6 pixels away in eight directions and calls the pixel rim if one of those
            // points is outside. Midway along the shaft, row 80 is rim (80.5 + 6 is 22.5 from the
            // middle, limit 22) and row 79 is not.
            for (int d = -6; d <= 6 && !rim; d += 6)
                for (int e = -6; e <= 6 && !rim; e += 6) rim = !inside(x + 0.5f + d, y + 0.5f + e);
            tex->SetPixel(x, y, rim ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.55f));
        }
    shared = engine::Sprite::Create(tex, "SwipeArrow");
    return shared;
}

// One arrow of the swipe timer: a dim ghost arrow with the filling outline over it; the arrow's
// object is shown only while its window runs.
ui::Image* Arrow(const char* name, GameObject* parent, Vector2 position, float angle, ui::Image::FillMethod method,
                 int origin) {
    // Ghost and fill have the same size and the ratio of the 192 x 128 sprite, so the arrow is not
    // stretched; the fill is a child, so it turns with the angle.
    ui::RectTransform* rt = ui::RectTransform::Create(name, parent, {0.5f, 0.5f}, position, {288, 192});
    rt->SetLocalEulerAngles({0, 0, angle});
    auto* ghost = rt->gameObject()->AddComponent<ui::Image>();
    ghost->sprite = ArrowSprite();
    ghost->SetColor(Color(0.1f, 0.1f, 0.12f, 0.55f));
    ghost->raycastTarget = false;
    ui::RectTransform* fill = ui::RectTransform::Create(std::string(name) + "FillingOutline", rt->gameObject(), {0.5f, 0.5f}, {0, 0}, {288, 192});
    auto* img = fill->gameObject()->AddComponent<ui::Image>();
    img->sprite = ArrowSprite();
    img->type = ui::Image::Type::Filled;
    img->fillMethod = method;
    img->fillOrigin = origin;
    img->SetFillAmount(0);
    img->SetColor(Color(1.0f, 0.78f, 0.2f, 1));
    img->raycastTarget = false;
    // Hides ghost and fill together; the returned image is the child, so its parent is the object
    // to activate.
    rt->gameObject()->SetActive(false);
    return img;
}


}  // namespace

TattooStageObjects InstallTattooStage(GameObject& stageObject, GameObject* workPlace) {
    TattooStageObjects out;
    const Vector3 w = workPlace ? workPlace->transform()->position() : Vector3{0, 0, 0};

    // The machine, waiting beside the work place until it is shown.
    GameObject* machineObject = GameObject::Create("TattooMachine", &stageObject);
    // Stays inactive while it is assembled, so that the machine component wakes with its brushes,
    // effects and positions already set.
    machineObject->SetActive(false);
    machineObject->AddComponent<engine::SplineFollower>();
    GameObject* model = GameObject::Create("Model", machineObject);
    // The machine leans like a pen in the hand, its needle tip on the path.
    GameObject* frame = GameObject::Create("Frame", model);
    frame->transform()->SetLocalEulerAngles({0, 0, -45});
    frame->transform()->SetLocalScale({0.65f, 0.65f, 0.65f});
    auto body = Paint("TattooMachineBody", Color(0.12f, 0.12f, 0.14f, 1));
    auto chrome = Paint("TattooMachineChrome", Color(0.78f, 0.8f, 0.84f, 1));
    auto accent = Paint("TattooMachineAccent", Color(0.85f, 0.2f, 0.3f, 1));
    Part("Grip", frame, engine::Mesh::Capsule(0.009f, 0.07f, 14, 4), body, {0, 0.05f, 0});
    Part("Ring", frame, engine::Mesh::Capsule(0.0105f, 0.022f, 14, 3), accent, {0, 0.09f, 0});
    Part("Head", frame, engine::Mesh::Box({0.03f, 0.02f, 0.028f}), chrome, {0, 0.11f, 0});
    Part("Tip", frame, engine::Mesh::Capsule(0.005f, 0.018f, 10, 3), chrome, {0, 0.012f, 0});
    GameObject* mount = GameObject::Create("NeedleMount", frame);
    // At rest the needles centre on the frame's origin: 0.0218 - 0.109 * 0.2 = 0. The working
    // stroke to -0.1281 puts them 0.0038 below it, about 0.0025 after the frame's 0.65 scale.
    mount->transform()->SetLocalPosition({0, 0.0218f, 0});
    mount->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    // The starting height equals the rest height in TattooNeedles::ChangeMovement, so stopping the
    // needles returns them to it.
    GameObject* needles = Part("Needles", mount, engine::Mesh::Box({0.008f, 0.06f, 0.008f}), chrome, {0, -0.109f, 0});
    auto* needleMotion = model->AddComponent<TattooNeedles>();
    needleMotion->_needles = needles->transform();

    GameObject* brushObject = GameObject::Create("ContourBrush", machineObject);
    auto* brush = brushObject->AddComponent<engine::SphereBrush>();
    // A starting width; StartStageCoroutine replaces it with the loaded tattoo's own _lineRadius.
    brush->radius = 0.002f;
    brush->hardness = 0.8f;
    brush->color = Color(0.05f, 0.05f, 0.07f, 1);
    auto* painter = brushObject->AddComponent<engine::ContinuousPainter>();
    painter->spacing = 0.2f;
    brushObject->SetActive(false);
    GameObject* splatObject = GameObject::Create("SplatBrush", machineObject);
    auto* splat = splatObject->AddComponent<engine::SphereBrush>();
    splat->radius = 0.01f;
    splat->color = brush->color;
    splatObject->SetActive(false);

    auto* machine = machineObject->AddComponent<TattooMachine>();
    machine->_toolPaintSphere = brush;
    machine->_splatPaintSphere = splat;
    machine->_inkDotsParticle = Effect("InkDots", machineObject, Color(0.05f, 0.05f, 0.07f, 1), Color(0.2f, 0.2f, 0.25f, 1), true, 0, 0.002f, 0.05f);
    machine->_splatInkDotsParticle = Effect("SplatInkDots", machineObject, Color(0.05f, 0.05f, 0.07f, 1), Color(0.3f, 0.1f, 0.1f, 1), false, 40, 0.005f, 0.25f);
    machine->_goodTurnParticle = Effect("GoodTurn", machineObject, Color(0.4f, 1, 0.5f, 1), Color(1, 1, 0.5f, 1), false, 24, 0.006f, 0.3f);
    machine->_badTurnParticle = Effect("BadTurn", machineObject, Color(1, 0.25f, 0.2f, 1), Color(0.6f, 0.1f, 0.1f, 1), false, 24, 0.006f, 0.3f);
    // The way in and out, around the work place (the machine's parent is at the world origin).
    machine->_showPosition = w + Vector3{0.06f, 0.08f, 0.02f};
    machine->_approachPosition = w + Vector3{0.14f, 0.1f, 0.04f};
    machine->_hidePosition = w + Vector3{0.4f, 0.12f, 0.12f};  // off to the right, out of the close-ups
    // A world height and not an offset: a work place at y 1.0 gives 1.025.
    machine->_liftY = w.y + 0.025f;
    machineObject->transform()->SetPosition(machine->_hidePosition);
    machineObject->SetActive(true);

    // The stage.
    auto* stage = stageObject.AddComponent<TattooStage>();
    // The ink bar callbacks and the paint step's two references are not set in this function; the
    // stage tests each before use.
    stage->_tattooParent = workPlace ? workPlace->transform() : stageObject.transform();
    stage->_tattooMachine = machine;
    // The stage's contour step lasts until the machine has drawn its last path.
    engine::Ref<TattooStage> stageRef = stage;
    // The machine keeps this callback, so it holds a Ref and does nothing if the stage is gone by
    // the time the contour ends.
    machine->onContourFinished = [stageRef] { if (stageRef) stageRef->FinishStage(); };

    // The swipe timer, the progress bar and the boost button on the canvas.
    GameObject* canvas = ui::Canvas::FindOrCreate("Canvas", "TattooStageCanvas", stageObject);
    // The arrow of the awaited swipe, over the skin's upper edge, one at a time.
    ui::RectTransform* timerRect = ui::RectTransform::Create("SwipeTimer", canvas, {0.5f, 0.5f}, {0, 470}, {300, 300});
    // One sprite serves three directions by rotation. The fill stays horizontal in each, because
    // it runs along the arrow's own axis, which turns with the rectangle.
    ui::Image* left = Arrow("LeftArrow", timerRect->gameObject(), {0, 0}, 180, ui::Image::FillMethod::Horizontal, 0);
    ui::Image* right = Arrow("RightArrow", timerRect->gameObject(), {0, 0}, 0, ui::Image::FillMethod::Horizontal, 0);
    ui::Image* up = Arrow("UpArrow", timerRect->gameObject(), {0, 0}, 90, ui::Image::FillMethod::Horizontal, 0);
    auto* timer = timerRect->gameObject()->AddComponent<TimerForRotateTattooMachine>();
    timer->_leftArrowFillingOutline = left;
    timer->_rightArrowFillingOutline = right;
    timer->_upArrowFillingOutline = up;

    ui::RectTransform* progressRect = ui::RectTransform::Create("ContourProgress", canvas, {0.5f, 1.0f}, {0, -300}, {600, 22});
    auto* progress = progressRect->gameObject()->AddComponent<ui::Image>();
    progress->type = ui::Image::Type::Filled;
    progress->fillMethod = ui::Image::FillMethod::Horizontal;
    progress->SetFillAmount(0);
    progress->SetColor(Color(1.0f, 0.78f, 0.2f, 0.9f));
    progress->raycastTarget = false;
    // Set after the machine was activated, so TattooMachine cannot count on it while waking.
    machine->_progress = progress;

    ui::RectTransform* boost = ui::RectTransform::Create(TattooMachineSpeedBoosterButton::OBJECT_NAME, canvas, {1.0f, 0.0f}, {-170, 560}, {230, 230});
    // Zero scale hides the button until Show grows it, and is the same scale Hide ends on; z stays
    // 1.
    boost->SetLocalScale({0, 0, 1});
    ui::Image::AddSliced(boost->gameObject(), Color(0.95f, 0.55f, 0.1f, 1), true);
    ui::Text::CreateLabel(boost->gameObject(), ">>\nFAST", 56);
    auto* booster = boost->gameObject()->AddComponent<TattooMachineSpeedBoosterButton>();

    out.stage = stage;
    out.machine = machine;
    out.timer = timer;
    out.booster = booster;
    return out;
}
