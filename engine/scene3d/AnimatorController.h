#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene3d/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// The hash parameters are known by (FNV-1a: stable across runs and builds).
inline int AnimatorNameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// The parameter's hash is taken once, here: transitions are checked every frame.
struct AnimatorCondition {
    AnimatorCondition(AnimatorConditionMode m, std::string p, float v)
        : mode(m), threshold(v), _parameter(std::move(p)), _hash(AnimatorNameHash(_parameter)) {}

    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    const std::string& parameter() const { return _parameter; }
    int parameterHash() const { return _hash; }

private:
    std::string _parameter;
    int _hash;
};

// A move from one state to another when all its conditions hold (and, with an exit time, once
// the state's normalized time has reached it). Triggers in the conditions are used up when it
// fires. `duration` is the cross-fade in seconds.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.25f;
    bool canTransitionToSelf = false;

    AnimatorTransition& If(const std::string& p) { return Add(AnimatorConditionMode::If, p, 0); }
    AnimatorTransition& IfNot(const std::string& p) { return Add(AnimatorConditionMode::IfNot, p, 0); }
    AnimatorTransition& Greater(const std::string& p, float v) { return Add(AnimatorConditionMode::Greater, p, v); }
    AnimatorTransition& Less(const std::string& p, float v) { return Add(AnimatorConditionMode::Less, p, v); }
    AnimatorTransition& Equals(const std::string& p, float v) { return Add(AnimatorConditionMode::Equals, p, v); }
    AnimatorTransition& NotEqual(const std::string& p, float v) { return Add(AnimatorConditionMode::NotEqual, p, v); }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }

private:
    AnimatorTransition& Add(AnimatorConditionMode m, const std::string& p, float v) {
        conditions.push_back({m, p, v});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then leaves the bones alone
    float speed = 1.0f;
    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

// The shared description of a state machine: parameters, states (the first added is the
// default) and transitions. Animators hold one and keep their own parameter values and state.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name(std::move(name)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    AnimatorController& AddTrigger(const std::string& n);
    AnimatorController& AddBool(const std::string& n, bool value = false);
    AnimatorController& AddFloat(const std::string& n, float value = 0);
    AnimatorController& AddInt(const std::string& n, int value = 0);
    AnimatorState& AddState(const std::string& n, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to, float duration = 0.25f);
    AnimatorTransition& AddAnyStateTransition(const std::string& to, float duration = 0.25f);

    const AnimatorParameter* FindParameter(int hash) const;
    int ParameterIndex(int hash) const;  // -1 when absent
    int StateIndex(const std::string& n) const;
};

}  // namespace engine
