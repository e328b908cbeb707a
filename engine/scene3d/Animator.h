#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene3d/AnimatorController.h"

namespace engine {

// What the animator shows now.
struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    float normalizedTime = 0;  // 1 per pass through the state's clip; keeps growing while looping
    float length = 0;          // seconds of one pass
    bool IsName(const std::string& n) const { return n == name; }
};

// One SetTrigger call, as tests and tools read it back.
struct AnimatorTriggerRecord {
    std::string name;
    int hash = 0;
    uint64_t frame = 0;
    float time = 0;
    bool known = false;  // the controller has a trigger of that name
};

// Runs a state machine on its object: parameters by name or by hash, states with optional
// transform clips on the child bones, transitions on parameters with cross-fades. Steps once a
// frame in its Update. Enabling it again starts over from the default state with the default
// parameter values, unless `keepStateOnDisable` is set.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> c) { SetController(std::move(c)); }
    Animator(const Animator& o);

    static int StringToHash(const std::string& name);
    // The name a hash was made from, when StringToHash has seen it.
    static std::string NameOfHash(int hash);

    const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
    void SetController(std::shared_ptr<AnimatorController> c);

    float speed = 1.0f;
    bool keepStateOnDisable = false;

    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(const std::string& name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int hash, bool v);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetFloat(const std::string& name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int hash, float v);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(const std::string& name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int hash, int v);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    // Whether a trigger is set and waiting for a transition to use it.
    bool IsTriggerSet(const std::string& name) const;

    // Jumps to a state at once (no cross-fade).
    void Play(const std::string& stateName, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    const std::string& currentStateName() const;
    float normalizedTime() const { return _time; }
    bool IsInTransition() const { return _fadeDuration > 0 && _fadeElapsed < _fadeDuration; }

    const std::vector<AnimatorTriggerRecord>& triggerLog() const { return _triggerLog; }
    size_t TriggerCount(const std::string& name) const;
    void ClearTriggerLog() { _triggerLog.clear(); }

    // Advances the machine by `deltaTime` seconds and writes the pose (Update calls it).
    void Step(float deltaTime);

    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Value* Param(int hash, AnimatorParameterType type, const char* what);
    const Value* Param(int hash, AnimatorParameterType type) const;
    void ResetToDefaults();
    void Enter(int state, float normalizedTime, float fade);
    bool Holds(const AnimatorTransition& t) const;
    int ConditionParameter(const AnimatorCondition& c) const;  // -1 when the controller has none
    void ApplyPose();
    // The bones of a clip's tracks below `root`, found again only when the hierarchy changed (or
    // the clip gained tracks).
    const std::vector<Transform*>& Bones(Transform& root, const AnimationClip& clip);

    struct BoneBinding {
        uint64_t clip = 0;  // the clip's serial
        const Transform* root = nullptr;
        uint64_t hierarchy = 0;  // the hierarchy version the bones were found under
        std::vector<Transform*> bones;
    };

    std::shared_ptr<AnimatorController> _controller;
    std::vector<Value> _values;
    int _state = -1;
    float _time = 0;  // normalized time in the current state
    int _fromState = -1;
    float _fromTime = 0;
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    bool _initialised = false;
    std::vector<AnimatorTriggerRecord> _triggerLog;
    std::set<int> _warned;
    std::vector<BoneBinding> _bindings;
};

}  // namespace engine
