/*
 * Connects a tattoo's contour paths to the event bus in both directions. On Awake it gives the
 * paths' named triggers callbacks that raise bus events for turns, transitions and brush widths;
 * while enabled it answers the bus's request for the next path and switches the outline mask and
 * the change counter. _pathIndex counts the paths handed out, and both SendPath and IsLastPath
 * depend on it, so paths must be taken in list order. Finished colour layers go through a short
 * timed routine before their completion is announced.
 */
#include "game/stages/tattoo/Tattoo.h"

#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"

namespace {

// "radius:<w>" gives its width; anything else is no radius trigger.
bool ParseRadius(std::string_view name, float& radius) {
    constexpr std::string_view prefix = "radius:";
    if (name.substr(0, prefix.size()) != prefix) return false;
    name.remove_prefix(prefix.size());
    // The number must fill the rest of the name: "radius:0.004" gives 0.004, while
    // "radius:0.004m", "radius:" and "radius:0" are refused. `radius` may have been written even
    // when the result is false, so use it only on true.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), radius);
    return ec == std::errc() && end == name.data() + name.size() && radius > 0;
}

}  // namespace

void Tattoo::Awake() { BindPathTriggers(); }

void Tattoo::OnEnable() {
    EventBus::OnSplineComputerGetted.Subscribe<&Tattoo::SendPath>(this);
    EventBus::OnOutlineMaskDisabled.Subscribe<&Tattoo::DisableOutlineMask>(this);
    EventBus::OnStageProgressFillerCounterEnabled.Subscribe<&Tattoo::EnablePaintingCounter>(this);
    EventBus::OnStageProgressFillerCounterDisabled.Subscribe<&Tattoo::DisablePaintingCounter>(this);
}

// Mirrors OnEnable entry for entry; a handler added there needs its Unsubscribe here, or the bus
// keeps calling a disabled tattoo.
void Tattoo::OnDisable() {
    EventBus::OnSplineComputerGetted.Unsubscribe<&Tattoo::SendPath>(this);
    EventBus::OnOutlineMaskDisabled.Unsubscribe<&Tattoo::DisableOutlineMask>(this);
    EventBus::OnStageProgressFillerCounterEnabled.Unsubscribe<&Tattoo::EnablePaintingCounter>(this);
    EventBus::OnStageProgressFillerCounterDisabled.Unsubscribe<&Tattoo::DisablePaintingCounter>(this);
}

// Runs once per object: a second call returns 0 and leaves the callbacks alone. The copy
// constructor doesn't carry _bound over, so a copied tattoo binds its triggers to itself.
int Tattoo::BindPathTriggers() {
    if (_bound) return 0;
    _bound = true;
    int bound = 0;
    engine::Ref<Tattoo> self = this;
    for (const auto& ref : _paths) {
        engine::SplinePath* path = ref.get();
        if (!path) continue;
        // Groups and triggers are taken by reference because the callback has to be stored in the
        // path's own trigger, not in a copy.
        for (auto& group : path->triggerGroups()) {
            if (group.name != TRIGGER_GROUP) continue;
            for (auto& trigger : group.triggers) {
                float radius = 0;
                if (trigger.name == "left")
                    trigger.callback = [self] { if (self) self->InvokeTattooMachineRotateToLeft(); };
                else if (trigger.name == "right")
                    trigger.callback = [self] { if (self) self->InvokeTattooMachineRotateToRight(); };
                else if (trigger.name == "transition")
                    trigger.callback = [self] { if (self) self->InvokePathChangesTattooMachine(); };
                else if (ParseRadius(trigger.name, radius))
                    trigger.callback = [self, radius] { if (self) self->ChangeTattooMachineToolSize(radius); };
                else {
                    engine::Log::Warning("Tattoo '{}': contour trigger '{}' on '{}' calls nothing; ignored",
                                         gameObject()->name(), trigger.name, path->gameObject()->name());
                    // Skips the count below, so the result covers only triggers that received a
                    // callback.
                    continue;
                }
                ++bound;
            }
        }
    }
    return bound;
}

// Each successful call moves _pathIndex on by one and nothing here moves it back, so asking is not
// a harmless query: it uses up a path.
ContourPath Tattoo::SendPath() {
    if (_pathIndex >= static_cast<int>(_paths.size())) {
        engine::Log::Warning("Tattoo '{}': asked for contour path {} of {}; there is none", gameObject()->name(),
                             _pathIndex + 1, _paths.size());
        return {};
    }
    engine::SplinePath* path = _paths[static_cast<size_t>(_pathIndex++)].get();
    return path ? ContourPath(path->gameObject()) : ContourPath();
}

// _pathIndex equals the list size only after the final path was handed out. With three paths this
// is false for the second path while it is being drawn (index 2), and true for the third once
// SendPath has returned it (index 3).
bool Tattoo::IsLastPath(const engine::SplinePath* path) const {
    if (!path || _pathIndex != static_cast<int>(_paths.size()) || _paths.empty()) return false;
    return _paths.back().get() == path;
}

// The tooltip goes up first, then the machine is told to slow down, and last the timer for the
// swipe starts with the direction it expects. The two methods below follow the same order.
void Tattoo::InvokeTattooMachineRotateToLeft() {
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::MachineLeftSwipe, true);
    EventBus::OnRotateTriggerDetected.Raise();
    EventBus::OnTimerForRotateTattooMachineEnabled.Raise(TimerForRotateTattooMachineDirection::Left);
}

void Tattoo::InvokeTattooMachineRotateToRight() {
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::MachineRightSwipe, true);
    EventBus::OnRotateTriggerDetected.Raise();
    EventBus::OnTimerForRotateTattooMachineEnabled.Raise(TimerForRotateTattooMachineDirection::Right);
}

void Tattoo::InvokePathChangesTattooMachine() {
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::MachineTopSwipe, true);
    EventBus::OnTransitionTriggerDetected.Raise();
    EventBus::OnTimerForRotateTattooMachineEnabled.Raise(TimerForRotateTattooMachineDirection::Up);
}

// Trigger widths are given for the full-size design, so a width of 0.004 on a tattoo laid at scale
// 0.5 is raised as 0.002.
void Tattoo::ChangeTattooMachineToolSize(float radius) { EventBus::OnPaintSphereRadiusChanged.Raise(radius * _fit); }

// A double tattoo needs two calls per completion. The first finds the counter at 0, raises it to 1
// and returns; the second finds 1, resets it to 0 and starts the routine. A single tattoo starts
// it on every call.
void Tattoo::ChangeTattooColorLayer() {
    if (_isDoubleTattoo) {
        if (_isSecondLayerPainted++ != 1) return;
        _isSecondLayerPainted = 0;
    }
    StartCoroutine(CompleteLayer());
}

// Waits 1 second, asks for the larger tool radius, then leaves 0.25 seconds before reporting the
// layer as complete, 1.25 seconds after the start.
engine::Routine Tattoo::CompleteLayer() {
    co_await engine::Wait(1.0);
    EventBus::OnPaintingTattooMachineToolRadiusIncreased.Raise();
    co_await engine::Wait(0.25);
    EventBus::OnPaintingTattooLayerCompleted.Raise();
}

void Tattoo::DisableOutlineMask() {
    if (engine::PaintMask* m = _outlineMask.get()) m->gameObject()->SetActive(false);
}

// The counter is switched through its game object, so anything else on that object goes on and off
// with it.
void Tattoo::EnablePaintingCounter() {
    if (engine::ChangeCounter* c = _changeCounter.get()) c->gameObject()->SetActive(true);
}

void Tattoo::DisablePaintingCounter() {
    if (engine::ChangeCounter* c = _changeCounter.get()) c->gameObject()->SetActive(false);
}
