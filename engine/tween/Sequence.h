#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A tween made of tweens placed on one time line. A tween given to a sequence belongs to it: it
// no longer plays by itself and starts (reads its start value) when the sequence reaches it.
// The sequence as a whole loops, eases-free, pauses and is killed like any tween.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween t);                 // after everything so far
    Sequence& Join(Tween t);                   // at the start of the last appended or joined part
    Sequence& Prepend(Tween t);                // before everything (the rest moves later)
    Sequence& Insert(float atTime, Tween t);   // at a fixed time
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    // The chainable settings of Tween, returning the sequence.
    Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
    Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
    Sequence& SetId(const void* key) { Tween::SetId(key); return *this; }
    Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnStepComplete(std::function<void()> fn) { Tween::OnStepComplete(std::move(fn)); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

    // Engine internals.
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
