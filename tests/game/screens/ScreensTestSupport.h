/*
 * Shared helpers for the screen tests: a recorder that turns bus events into readable strings, a
 * name search that also sees inactive objects, and a canvas builder. The recorder subscribes
 * static handlers with its own address as context, and each handler casts that address back to
 * append to the same list. Tests raise events or simulate input, then compare the list with the
 * expected sequence, usually after clearing what the set-up produced.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventBus.h"

namespace screens_test {

// Records, in order, the bus events the screens raise for others.
class BusRecorder {
public:
    BusRecorder() {
        EventBus::OnTooltipActivityChanged.SubscribeFunction(this, &Tooltip);
        EventBus::OnStageFinished.SubscribeFunction(this, &StageFinished);
        EventBus::OnSketchRemoved.SubscribeFunction(this, &SketchRemoved);
        EventBus::OnVisitorBubbleEmotionCalled.SubscribeFunction(this, &Emotion);
        EventBus::OnSingleHapticCalled.SubscribeFunction(this, &Haptic);
        EventBus::OnTimerForRotateTattooMachineDisabled.SubscribeFunction(this, &TimerOff);
        EventBus::OnTransitionSwipeEnded.SubscribeFunction(this, &Transition);
        EventBus::OnRotateSwipeEnded.SubscribeFunction(this, &Rotate);
        EventBus::OnCameraLeftTurned.SubscribeFunction(this, &CameraLeft);
        EventBus::OnCameraRightTurned.SubscribeFunction(this, &CameraRight);
    }
    // Must mirror the constructor pair by pair. A handler left subscribed would be called with the
    // address of a destroyed recorder.
    ~BusRecorder() {
        EventBus::OnTooltipActivityChanged.UnsubscribeFunction(this, &Tooltip);
        EventBus::OnStageFinished.UnsubscribeFunction(this, &StageFinished);
        EventBus::OnSketchRemoved.UnsubscribeFunction(this, &SketchRemoved);
        EventBus::OnVisitorBubbleEmotionCalled.UnsubscribeFunction(this, &Emotion);
        EventBus::OnSingleHapticCalled.UnsubscribeFunction(this, &Haptic);
        EventBus::OnTimerForRotateTattooMachineDisabled.UnsubscribeFunction(this, &TimerOff);
        EventBus::OnTransitionSwipeEnded.UnsubscribeFunction(this, &Transition);
        EventBus::OnRotateSwipeEnded.UnsubscribeFunction(this, &Rotate);
        EventBus::OnCameraLeftTurned.UnsubscribeFunction(this, &CameraLeft);
        EventBus::OnCameraRightTurned.UnsubscribeFunction(this, &CameraRight);
    }
    // The bus knows a recorder by its address, so a copy would receive no events, and its
    // destructor would unsubscribe an address that was never subscribed.
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::vector<std::string> events;
    int haptics = 0;
    // Resets the list and the counter together, so both describe the same stretch of the test.
    void Clear() {
        events.clear();
        haptics = 0;
    }

private:
    static BusRecorder* R(void* c) { return static_cast<BusRecorder*>(c); }
    static void Tooltip(void* c, TooltipSelectorType t, bool on) {
        // For example, hiding SketchTopSwipe is stored as "tooltip SketchTopSwipe off"; expected
        // lists must match this text exactly.
        R(c)->events.push_back("tooltip " + std::string(EnumName(t)) + (on ? " on" : " off"));
    }
    static void StageFinished(void* c) { R(c)->events.push_back("stage finished"); }
    static void SketchRemoved(void* c) { R(c)->events.push_back("sketch removed"); }
    static void Emotion(void* c, VisitorViewCircleEmotion e) { R(c)->events.push_back("emotion " + std::string(EnumName(e))); }
    // Recorded twice: in the list for its order among other events, and in the counter for tests
    // that care just about the number.
    static void Haptic(void* c, HapticType t) {
        ++R(c)->haptics;
        R(c)->events.push_back("haptic " + std::string(EnumName(t)));
    }
    static void TimerOff(void* c) { R(c)->events.push_back("timer off"); }
    static void Transition(void* c, bool ok) { R(c)->events.push_back(std::string("transition ") + (ok ? "ok" : "failed")); }
    static void Rotate(void* c, bool ok) { R(c)->events.push_back(std::string("rotate ") + (ok ? "ok" : "failed")); }
    static void CameraLeft(void* c) { R(c)->events.push_back("camera left"); }
    static void CameraRight(void* c) { R(c)->events.push_back("camera right"); }
};

// The first object of that name in the loaded scenes, active or not (the last one made wins
// ties: tests rebuild screens).
inline engine::GameObject* FindAny(engine::GameObject* g, const std::string& name) {
    // A match does not end the search. Later matches overwrite it, so a descendant with the same
    // name is returned instead of its ancestor, and a later sibling instead of an earlier one.
    engine::GameObject* found = g->name() == name ? g : nullptr;
    for (size_t i = 0; i < g->childCount(); ++i)
        if (engine::GameObject* f = FindAny(g->child(i), name)) found = f;
    return found;
}
inline engine::GameObject* FindAny(const std::string& name) {
    engine::GameObject* found = nullptr;
    // The persistent scene is searched second, so a match there replaces one from the active
    // scene. A null scene is skipped, and the result is null when nothing matches.
    for (engine::Scene* scene : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyOnLoadScene()})
        if (scene)
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (engine::GameObject* f = FindAny(root, name)) found = f;
    return found;
}

// A screen-space canvas covering the screen, as the game scene has.
inline engine::GameObject* MakeCanvas() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::RectTransform>();
    return canvas;
}

}  // namespace screens_test
