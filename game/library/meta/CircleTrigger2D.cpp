/*
 * Finds circles that begin to overlap a trigger and reports them to the listeners on the trigger's
 * object. Enabled circles register in one shared list, and Step, hooked into the frame when the
 * first circle is enabled, compares them and keeps each trigger's current contacts in m_touching
 * so that a lasting overlap is reported once.
 */
#include "game/library/meta/CircleTrigger2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ZelkoTools {

namespace {
std::vector<engine::Ref<CircleTrigger2D>>& Circles() {
    static std::vector<engine::Ref<CircleTrigger2D>> circles;
    return circles;
}

// Hooks the pass into the frame once per engine life.
void EnsureHooked() {
    static uint64_t hookedGeneration = 0;
    if (hookedGeneration == engine::Engine::generation()) return;
    hookedGeneration = engine::Engine::generation();
    // The static list outlives an engine run, so handles from the previous one are dropped here.
    Circles().clear();
    engine::Engine::AddHook(engine::FramePhase::Update, [] { CircleTrigger2D::Step(); });
}
}  // namespace

// m_touching is left out, so a copy starts with no contacts and reports its own first overlaps.
CircleTrigger2D::CircleTrigger2D(const CircleTrigger2D& other)
    : engine::Component(other), radius(other.radius), offset(other.offset), isTrigger(other.isTrigger) {}

engine::Vector2 CircleTrigger2D::WorldCenter() const {
    engine::Vector3 p = transform()->position();
    engine::Vector3 s = transform()->lossyScale();
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

// The absolute values keep a mirrored object's radius positive: radius 0.5 at scale (-3, 2) gives
// 1.5.
float CircleTrigger2D::WorldRadius() const {
    engine::Vector3 s = transform()->lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleTrigger2D::Overlaps(const CircleTrigger2D& other) const {
    engine::Vector2 a = WorldCenter(), b = other.WorldCenter();
    float dx = a.x - b.x, dy = a.y - b.y, r = WorldRadius() + other.WorldRadius();
    // Comparing squares avoids a square root, and circles that just touch count: radii 1 and 2 at
    // distance 3 give 9 <= 9.
    return dx * dx + dy * dy <= r * r;
}

void CircleTrigger2D::OnEnable() {
    // Must run before the circle is added, since it may clear the list.
    EnsureHooked();
    Circles().emplace_back(this);
}

void CircleTrigger2D::OnDisable() {
    std::erase_if(Circles(), [this](const engine::Ref<CircleTrigger2D>& c) { return !c || c.get() == this; });
    // Forgetting the contacts means a trigger that is enabled again reports circles still inside
    // it as new.
    m_touching.clear();
}

void CircleTrigger2D::Step() {
    auto& all = Circles();
    std::erase_if(all, [](const engine::Ref<CircleTrigger2D>& c) { return !c; });
    // Listeners may enable, disable or destroy circles: work on a snapshot of handles.
    auto snapshot = all;
    for (auto& triggerRef : snapshot) {
        CircleTrigger2D* trigger = triggerRef.get();
        if (!trigger || !trigger->isTrigger || !trigger->isActiveAndEnabled()) continue;
        std::vector<engine::Ref<CircleTrigger2D>> now;
        for (auto& otherRef : snapshot) {
            CircleTrigger2D* other = otherRef.get();
            if (!other || other == trigger || other->gameObject() == trigger->gameObject()) continue;
            if (other->isActiveAndEnabled() && trigger->Overlaps(*other)) now.push_back(otherRef);
        }
        auto before = std::move(trigger->m_touching);
        // Stored before the listeners run, so if one of them disables the trigger, the clearing in
        // OnDisable stands. A circle that has left is no longer in the list and is reported again
        // when it returns.
        trigger->m_touching = now;
        for (auto& otherRef : now) {
            bool wasTouching = std::any_of(before.begin(), before.end(), [&](auto& b) { return b.get() == otherRef.get(); });
            if (wasTouching) continue;
            if (!triggerRef || !otherRef) continue;
            for (Listener* l : trigger->gameObject()->GetComponents<Listener>()) {
                l->OnTriggerEnter2D(otherRef.get());
                // A listener may have destroyed either circle, and then neither the trigger nor
                // the handle may be used for the remaining listeners.
                if (!triggerRef || !otherRef) break;
            }
        }
    }
}

}  // namespace ZelkoTools
