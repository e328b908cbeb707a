/*
 * Implements the tween handle: an index and a generation that TweenSystem::Live turns into the
 * running record, or null once the tween is gone. Each method makes that check before it uses the
 * index, so on a dead handle setters and controls do nothing and queries return false or zero.
 * Settings are spread over the hot, meta and cold records of the same index, with flags in the hot
 * one telling which apply.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using TS = TweenSystem;

bool Tween::IsActive() const { return TS::Live(*this) != nullptr; }

// Tests only the paused flag; a delay still to be waited out is not considered.
bool Tween::IsPlaying() const {
    const TS::Hot* h = TS::Live(*this);
    return h && !(h->flags & TS::kPaused);
}

// Keeps the shape parameters of an earlier call: after SetEase(Ease::OutBack, 3),
// SetEase(Ease::InBack) still overshoots by 3.
Tween& Tween::SetEase(Ease ease) {
    if (TS::Hot* h = TS::Live(*this)) h->ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TS::Hot* h = TS::Live(*this)) {
        h->ease = ease;
        h->easeA = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : kDefaultOvershoot;
        h->easeB = std::isfinite(period) ? period : kDefaultElasticPeriod;
    }
    return *this;
}

// Has no effect once the delay has run out. Negative and non-finite values become 0.
Tween& Tween::SetDelay(float seconds) {
    if (TS::Hot* h = TS::Live(*this))
        if (!(h->flags & TS::kDelayDone)) TS::meta(_index).delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TS::Hot* h = TS::Live(*this)) {
        // Any negative count is stored as -1, the value Duration treats as having no finite total;
        // 0 becomes a single run.
        h->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        h->loopType = type;
    }
    return *this;
}

// Ignored once the tween has started or From has been applied, so in a chain SetRelative must come
// before From.
Tween& Tween::SetRelative(bool relative) {
    if (TS::Hot* h = TS::Live(*this))
        if (!(h->flags & (TS::kStarted | TS::kFromApplied))) {
            if (relative) h->flags |= TS::kRelative;
            else h->flags &= ~TS::kRelative;
        }
    return *this;
}

Tween& Tween::From() {
    if (TS::Live(*this)) TS::ApplyFrom(_index);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TS::Hot* h = TS::Live(*this)) {
        if (unscaledTime) h->flags |= TS::kUnscaled;
        else h->flags &= ~TS::kUnscaled;
    }
    return *this;
}

// Writes the key as well as the target, so it replaces a key set by SetId; call SetId afterwards
// to keep one. Null clears key, target and flag together. The object must be alive, as its id is
// read here.
Tween& Tween::SetTarget(const Object* target) {
    if (TS::Hot* h = TS::Live(*this)) {
        TS::cold(_index).key = target;
        if (target) {
            TS::meta(_index).target = target->id();
            h->flags |= TS::kHasTarget;
        } else {
            TS::meta(_index).target = {};
            h->flags &= ~TS::kHasTarget;
        }
    }
    return *this;
}

Tween& Tween::SetId(const void* key) {
    if (TS::Live(*this)) TS::cold(_index).key = key;
    return *this;
}

namespace {
// Stores a callback and keeps its flag in step, so an empty function removes the callback. `slot`
// is a function rather than a reference so that the cold record is looked up only after the handle
// proves live.
void SetCallback(Tween& t, std::function<void()>& (*slot)(uint32_t), uint32_t flag, std::function<void()> fn) {
    if (TS::Hot* h = TS::Live(t)) {
        // Read before the move, which leaves `fn` in an unspecified state.
        bool has = static_cast<bool>(fn);
        slot(t.index()) = std::move(fn);
        if (has) h->flags |= flag;
        else h->flags &= ~flag;
    }
}
}  // namespace

Tween& Tween::OnStart(std::function<void()> fn) {
    SetCallback(*this, [](uint32_t i) -> std::function<void()>& { return TS::cold(i).onStart; }, TS::kHasOnStart,
                std::move(fn));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    SetCallback(*this, [](uint32_t i) -> std::function<void()>& { return TS::cold(i).onUpdate; }, TS::kHasOnUpdate,
                std::move(fn));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    SetCallback(*this, [](uint32_t i) -> std::function<void()>& { return TS::cold(i).onStep; }, TS::kHasOnStep,
                std::move(fn));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    SetCallback(*this, [](uint32_t i) -> std::function<void()>& { return TS::cold(i).onComplete; },
                TS::kHasOnComplete, std::move(fn));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    SetCallback(*this, [](uint32_t i) -> std::function<void()>& { return TS::cold(i).onKill; }, TS::kHasOnKill,
                std::move(fn));
    return *this;
}

void Tween::Kill(bool complete) {
    if (TS::Live(*this)) TS::Kill(_index, complete);
}

void Tween::Complete() {
    if (TS::Live(*this)) TS::Complete(_index);
}

void Tween::Pause() {
    if (TS::Hot* h = TS::Live(*this)) h->flags |= TS::kPaused;
}

void Tween::Play() {
    if (TS::Hot* h = TS::Live(*this)) h->flags &= ~TS::kPaused;
}

void Tween::TogglePause() {
    if (TS::Hot* h = TS::Live(*this)) h->flags ^= TS::kPaused;
}

// A run of 2 s with 3 loops gives 6; endless loops give -1, so callers must test for it before
// doing sums.
float Tween::Duration(bool includeLoops) const {
    const TS::Hot* h = TS::Live(*this);
    if (!h) return 0;
    float one = TS::DurationOf(_index);
    if (!includeLoops) return one;
    return h->loops < 0 ? -1.0f : one * static_cast<float>(h->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const TS::Hot* h = TS::Live(*this);
    if (!h) return 0;
    if (includeLoops || h->duration <= 0) return static_cast<float>(h->elapsed);
    // `elapsed` counts across loops: 5 s into a 2 s tween with 2 loops completed leaves 1. The
    // subtraction is done in double and narrowed last, so the small remainder stays exact after
    // many loops.
    return static_cast<float>(h->elapsed - h->completedLoops * static_cast<double>(h->duration));
}

float Tween::Delay() const {
    const TS::Hot* h = TS::Live(*this);
    return h ? TS::meta(_index).delay : 0.0f;
}

// A live tween has at least 1 or exactly -1 after SetLoops, so 0 points to a dead handle.
int Tween::Loops() const {
    const TS::Hot* h = TS::Live(*this);
    return h ? h->loops : 0;
}

// Here 0 can also mean a live tween in its first loop; IsActive tells the two apart.
int Tween::CompletedLoops() const {
    const TS::Hot* h = TS::Live(*this);
    return h ? h->completedLoops : 0;
}

}  // namespace engine
