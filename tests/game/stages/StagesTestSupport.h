/*
 * Builds a small scene around the installed area selection and records what is sent over the event
 * bus. The constructor registers the content, subscribes the recorders and installs the stage on
 * an inactive object, so the stage entry does not run until a test activates it. Tests then drive
 * the scene through events or the controller, and read counters and a timeline that static
 * handlers fill through their context pointer. The harness runs the frames and must outlive the
 * scene, which keeps a reference to it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/core/EventBus.h"
#include "game/stages/TattooAreaSelectionInstall.h"

namespace stages_test {

// A game scene reduced to what the area selection needs: the stage loader's stage-0 object, the
// installed area selection and a visitor that answers its skin type (0 boy, 1 or 2 girl).
class AreaSelectionScene {
public:
    explicit AreaSelectionScene(engine::testing::Harness& h) : _h(h) {
        ContentLoaders::Register();
        ContentTemplates::Register(TS_CONTENT_DIR);
        EventBus::OnVisitorSkinTypeNumberGetted.SubscribeFunction(this, &AnswerSkinType);
        EventBus::OnStartLevelDataSended.SubscribeFunction(this, &StartLevel);
        EventBus::OnFirstStageStarted.SubscribeFunction(this, &FirstStage);
        EventBus::OnSingleHapticCalled.SubscribeFunction(this, &Haptic);
        EventBus::OnCameraSetted.SubscribeFunction(this, &Camera);
        EventBus::OnEnvironmentStateChanged.SubscribeFunction(this, &Environment);
        EventBus::OnSelectingTattooAreaStarted.SubscribeFunction(this, &Selecting);
        engine::GameObject* loader = engine::GameObject::Create("StageLoader");
        stageObject = engine::GameObject::Create("TattooAreaSelectionStage", loader);
        stageObject->SetActive(false);
        objects = InstallTattooAreaSelectionStage(*stageObject);
    }
    // The event bus outlives the scene, so each subscription made in the constructor is undone
    // here with the same pair of object and function. A handler left behind would later be called
    // with a pointer to a destroyed scene.
    ~AreaSelectionScene() {
        EventBus::OnVisitorSkinTypeNumberGetted.UnsubscribeFunction(this, &AnswerSkinType);
        EventBus::OnStartLevelDataSended.UnsubscribeFunction(this, &StartLevel);
        EventBus::OnFirstStageStarted.UnsubscribeFunction(this, &FirstStage);
        EventBus::OnSingleHapticCalled.UnsubscribeFunction(this, &Haptic);
        EventBus::OnCameraSetted.UnsubscribeFunction(this, &Camera);
        EventBus::OnEnvironmentStateChanged.UnsubscribeFunction(this, &Environment);
        EventBus::OnSelectingTattooAreaStarted.UnsubscribeFunction(this, &Selecting);
    }

    // The visitor announces itself and the camera data loads.
    void AnnounceVisitor(int skinType) {
        visitorSkinType = skinType;
        // The skin type is stored first, so a handler that asks for it during this event gets the
        // new visitor's. The event itself just tells girl from boy: types 1 and 2 both raise true.
        EventBus::OnCurrentVisitorSetted.Raise(skinType != 0);
        // Waits up to one second for both data sets. The outcome of the wait is not checked here,
        // so a test that depends on the data asserts it itself.
        _h.RunUntil([&] { return controller().cameraDataLoaded() && controller().finalCameraDataLoaded(); }, 1.0);
    }

    SelectionTattooAreaCameraController& controller() { return *objects.cameraController; }
    std::string counter() { return controller()._counterText->text(); }
    // The x scale stands for the whole element: 0 means hidden, above 0 means at least partly
    // popped in.
    static float scaleOf(const engine::Ref<engine::ui::RectTransform>& r) { return r->localScale().x; }

    int visitorSkinType = 0;
    int startLevelCount = 0, firstStageCount = 0, hapticCount = 0;
    std::vector<std::string> timeline;  // "<seconds> <what>"
    engine::GameObject* stageObject = nullptr;
    TattooAreaSelectionObjects objects;

private:
    void Add(const std::string& what) {
        // The stamp is the time in hundredths of a second, rounded: 1.236 seconds gives 124. Tests
        // search an entry for its text and so do not depend on the stamp.
        timeline.push_back(std::to_string(static_cast<int>(engine::Time::time() * 100 + 0.5)) + " " + what);
    }
    static int AnswerSkinType(void* c) { return static_cast<AreaSelectionScene*>(c)->visitorSkinType; }
    static void StartLevel(void* c) {
        auto* s = static_cast<AreaSelectionScene*>(c);
        ++s->startLevelCount;
        s->Add("start level data");
    }
    static void FirstStage(void* c) {
        auto* s = static_cast<AreaSelectionScene*>(c);
        ++s->firstStageCount;
        s->Add("first stage");
    }
    // Haptics are counted but kept out of the timeline, so they do not shift the entries that
    // tests read by position.
    static void Haptic(void* c, HapticType) { ++static_cast<AreaSelectionScene*>(c)->hapticCount; }
    static void Camera(void* c, CameraSelectorType t) {
        static_cast<AreaSelectionScene*>(c)->Add("camera " + std::string(EnumName(t)));
    }
    static void Environment(void* c, EnvironmentControllerAction a, bool on) {
        static_cast<AreaSelectionScene*>(c)->Add("env " + std::string(EnumName(a)) + (on ? " on" : " off"));
    }
    static void Selecting(void* c) { static_cast<AreaSelectionScene*>(c)->Add("selecting"); }

    engine::testing::Harness& _h;
};

}  // namespace stages_test
