#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/screens/ScreensInstall.h"
#include "game/stages/tattoo/TattooStageInstall.h"
#include "game/stages/tattoo/TattooTemplates.h"

namespace contour_test {

// A test tattoo made of straight contour paths on the design plane: each path's points (design
// units, 512 wide, y down) and its triggers.
struct TestPath {
    std::vector<engine::Vector2> points;
    std::vector<DesignData::Trigger> triggers;
};

inline DesignData TestDesign(const std::vector<TestPath>& paths) {
    DesignData d;
    d.id = "test";
    d.width = d.height = 512;
    d.worldSize = 0.16f;
    d.lineWidth = 9;
    for (const auto& p : paths) {
        DesignData::Path path;
        path.points = p.points;
        path.triggers = p.triggers;
        d.paths.push_back(path);
    }
    return d;
}

// The pack the test tattoos are registered under (the content's packs start at 1).
constexpr int kTestPack = 900;

// A game scene reduced to the tattoo stage: the canvas with the gesture tooltips (the real swipe
// detectors), the referee, a work model on the work place, the stage loader's stage-2 object with
// the installed stage, and the answers of the confirmed pack and tattoo. Records every raise of
// the events the contour step cares about, with the game time.
class ContourScene {
public:
    explicit ContourScene(engine::testing::Harness& h) : _h(h) {
        ContentLoaders::Register();
        ContentTemplates::Register(TS_CONTENT_DIR);
        TattooTemplates::Register(TS_CONTENT_DIR, {});
        EventBus::OnTattooPackNumberGetted.SubscribeFunction(this, &AnswerPack);
        EventBus::OnTattooNumberGetted.SubscribeFunction(this, &AnswerTattoo);
        EventBus::OnRotateSwipeEnded.SubscribeFunction(this, &RotateEnded);
        EventBus::OnTransitionSwipeEnded.SubscribeFunction(this, &TransitionEnded);
        EventBus::OnTooltipActivityChanged.SubscribeFunction(this, &Tooltip);
        EventBus::OnTimerForRotateTattooMachineEnabled.SubscribeFunction(this, &TimerEnabled);
        EventBus::OnPaintSphereRadiusChanged.SubscribeFunction(this, &Radius);
        for (const char* name : kWatched) {
            auto w = std::make_unique<Watch>();
            w->scene = this;
            w->name = name;
            w->watcher.fn = &Watched;
            w->watcher.context = w.get();
            EventSlot::Find(name)->AddWatcher(&w->watcher);
            _watches.push_back(std::move(w));
        }

        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        InstallGestureTooltips(*canvas);
        engine::GameObject* mode = engine::GameObject::Create("CombatGameMode");
        combat = mode->AddComponent<CombatGameMode>();

        workPlace = engine::GameObject::Create("WorkPlace");
        workPlace->transform()->SetPosition({2.4f, 0.85f, 0.4f});
        auto model = engine::Assets::InstantiateAsync(ContentKeys::WorkModel(false, 1, false), workPlace->transform());
        _h.RunUntil([&] { return model.isDone(); }, 2.0);
        if (engine::GameObject* m = model.Result()) {
            m->SetActive(true);
            skin = m->GetComponent<engine::PaintableTexture>();
        }

        engine::GameObject* loader = engine::GameObject::Create("StageLoader");
        stageObject = engine::GameObject::Create("TattooStage", loader);
        stageObject->SetActive(false);
        objects = InstallTattooStage(*stageObject, workPlace);
        stageObject->SetActive(true);
    }
    ~ContourScene() {
        EventBus::OnTattooPackNumberGetted.UnsubscribeFunction(this, &AnswerPack);
        EventBus::OnTattooNumberGetted.UnsubscribeFunction(this, &AnswerTattoo);
        EventBus::OnRotateSwipeEnded.UnsubscribeFunction(this, &RotateEnded);
        EventBus::OnTransitionSwipeEnded.UnsubscribeFunction(this, &TransitionEnded);
        EventBus::OnTooltipActivityChanged.UnsubscribeFunction(this, &Tooltip);
        EventBus::OnTimerForRotateTattooMachineEnabled.UnsubscribeFunction(this, &TimerEnabled);
        EventBus::OnPaintSphereRadiusChanged.UnsubscribeFunction(this, &Radius);
        for (auto& w : _watches) EventSlot::Find(w->name)->RemoveWatcher(&w->watcher);
    }

    // Registers a test tattoo under the test pack and makes it the confirmed one.
    void UseTestTattoo(int tattoo, const DesignData& design) {
        auto shared = std::make_shared<DesignData>(design);
        engine::Assets::RegisterTemplate(TattooStage::TattooKey(kTestPack, tattoo), [shared](engine::GameObject& root) {
            TattooTemplates::Build(root, *shared, TS_CONTENT_DIR, {});
        });
        pack = kTestPack;
        number = tattoo;
    }

    // The tattoo is confirmed and stage 2 begins; the machine is then waiting at the start of the
    // first path (or the stage has moved on when there is nothing to draw).
    void BeginStage() {
        stage().Initialize();
        stage().StartStage();
        _h.RunUntil([&] { return machine().waitingForStart() || Count("OnTattooMachineHided") > 0; }, 10.0);
    }
    // The ink bar's contour confirmation, as the ink bar raises it.
    void ApplyContourInk() {
        EventBus::OnMovementStarted.Raise();
        EventBus::OnTattooMachineSpeedBoosterButtonShowed.Raise();
    }
    // Runs until a swipe window is open; false if none opened within `seconds`.
    bool RunUntilWindow(double seconds = 20.0) {
        return _h.RunUntil([&] { return objects.timer->running(); }, seconds);
    }
    // A swipe on the reference screen from its centre.
    void SwipeNow(engine::testing::SwipeDirection dir, float length = 300) {
        _h.Swipe({540, 960}, dir, length, 0.15);
    }

    TattooStage& stage() { return *objects.stage; }
    TattooMachine& machine() { return *objects.machine; }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            if (e.second == name) ++n;
        return n;
    }
    double TimeOf(const std::string& name, int occurrence = 1) const {
        for (const auto& e : events)
            if (e.second == name && --occurrence == 0) return e.first;
        return -1;
    }
    // Changed pixels of the skin.
    int PaintedPixels() const {
        if (!skin) return 0;
        int n = 0;
        const auto& tex = *skin->texture();
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x) n += skin->IsChanged(x, y) ? 1 : 0;
        return n;
    }

    // The outline mask's covered pixels in skin pixels (0 when there is no tattoo or mask).
    double OutlineAreaOnSkin() const {
        engine::GameObject* tattoo = objects.stage->currentTattoo();
        engine::Transform* maskObject = tattoo ? tattoo->transform()->Find("OutlineMask") : nullptr;
        auto* mask = maskObject ? maskObject->gameObject()->GetComponent<engine::PaintMask>() : nullptr;
        auto* surface = skin ? skin->gameObject()->GetComponent<engine::PaintSurface>() : nullptr;
        if (!mask || !mask->texture() || !surface) return 0;
        const auto& t = *mask->texture();
        int covered = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) covered += t.GetPixel(x, y).a >= 0.5f ? 1 : 0;
        const double skinPerMetre = skin->texture()->width() / surface->size().x;
        const double maskPerMetre = t.width() / mask->worldSize().x;
        return covered * (skinPerMetre / maskPerMetre) * (skinPerMetre / maskPerMetre) *
               (surface->size().x / surface->size().y) * skin->texture()->height() / skin->texture()->width();
    }

    int pack = 1, number = 2;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* workPlace = nullptr;
    engine::GameObject* stageObject = nullptr;
    engine::Ref<engine::PaintableTexture> skin;
    engine::Ref<CombatGameMode> combat;
    TattooStageObjects objects;
    std::vector<std::pair<double, std::string>> events;  // (game time, what)
    std::vector<bool> rotateResults, transitionResults;
    std::vector<float> radii;

private:
    static constexpr const char* kWatched[] = {
        "OnTattooMachineShowed", "OnTattooMachineHided", "OnRotateTriggerDetected", "OnTransitionTriggerDetected",
        "OnInkSplatPainted", "OnSplatAreDrawn", "OnNextStageLoaded", "OnInkBarShowed", "OnTattooOutlineDisabled",
        "OnVisitorBubbleEmotionCalled", "OnOutlineMaskDisabled", "OnTimerForRotateTattooMachineDisabled"};
    struct Watch {
        ContourScene* scene;
        const char* name;
        EventWatcher watcher;
    };
    void Add(std::string what) { events.emplace_back(engine::Time::time(), std::move(what)); }
    static void Watched(void* c) {
        auto* w = static_cast<Watch*>(c);
        w->scene->Add(w->name);
    }
    static int AnswerPack(void* c) { return static_cast<ContourScene*>(c)->pack; }
    static int AnswerTattoo(void* c) { return static_cast<ContourScene*>(c)->number; }
    static void RotateEnded(void* c, bool ok) {
        auto* s = static_cast<ContourScene*>(c);
        s->rotateResults.push_back(ok);
        s->Add(ok ? "rotate good" : "rotate failed");
    }
    static void TransitionEnded(void* c, bool ok) {
        auto* s = static_cast<ContourScene*>(c);
        s->transitionResults.push_back(ok);
        s->Add(ok ? "transition good" : "transition failed");
    }
    static void Tooltip(void* c, TooltipSelectorType t, bool on) {
        static_cast<ContourScene*>(c)->Add(std::string(on ? "show " : "hide ") + std::string(EnumName(t)));
    }
    static void TimerEnabled(void* c, TimerForRotateTattooMachineDirection d) {
        static_cast<ContourScene*>(c)->Add("timer " + std::string(EnumName(d)));
    }
    static void Radius(void* c, float r) {
        auto* s = static_cast<ContourScene*>(c);
        s->radii.push_back(r);
        s->Add("radius");
    }

    engine::testing::Harness& _h;
    std::vector<std::unique_ptr<Watch>> _watches;
};

}  // namespace contour_test
