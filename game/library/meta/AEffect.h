/*
 * Holds an effect's definition and counts its remaining time: OnAdd loads the full duration, Tick
 * lowers it and AddDuration extends it. Reaching zero removes nothing here; whoever ticks the
 * effect must act on it.
 */
#pragma once
#include <string>

#include "game/library/meta/EffectData.h"

namespace engine {
class GameObject;
}

namespace ZelkoTools {

class AttributeSet;

// An effect made from its definition; the controller adds, ticks and removes it.
class AEffect {
public:
    EffectData m_data;
    float RemainedDuration = 0;

    explicit AEffect(EffectData a_data) : m_data(std::move(a_data)) {}
    virtual ~AEffect() = default;

    float Duration() const { return m_data.duration; }
    bool HasDuration() const { return m_data.duration > 0; }
    const std::string& Id() const { return m_data.id; }

    virtual void Activate(engine::GameObject* /*a_instigator*/) {}
    // An override must call this or set RemainedDuration itself, or the countdown stays at 0.
    virtual void OnAdd(AttributeSet* /*a_unit*/) { RemainedDuration = Duration(); }
    virtual void AddDuration(float a_delta) { RemainedDuration += a_delta; }
    virtual void Tick(float a_deltaTime) {
        // A duration of 1 ticked by 0.4 goes to about 0.6, 0.2 and -0.2, then stops, so expired
        // means zero or below.
        if (RemainedDuration > 0) RemainedDuration -= a_deltaTime;
    }
    virtual void OnRemove(AttributeSet* /*a_unit*/) {}
};

}  // namespace ZelkoTools
