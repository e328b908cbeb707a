/*
 * Runs a state machine over a shared controller and poses the bones below its own transform.
 * Setters store parameter values in _values, which is indexed like the controller's parameters;
 * Update passes the frame time to Step, which advances the clocks, writes the pose and then fires
 * at most one transition. Enter is the one place where a state change sets up or cancels a
 * cross-fade, and ApplyPose reads what it left. Bone lookups are kept per clip, so most frames
 * need no walk of the hierarchy.
 */
#include "engine/scene3d/Animator.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// One table for the whole program, built on first use, so a hash made through any animator can be
// named in another's warnings.
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        default: return "trigger";
    }
}

int HashOf(const std::string& name) { return AnimatorNameHash(name); }

}  // namespace

// If two names share a hash, the first one registered keeps the entry.
int Animator::StringToHash(const std::string& name) {
    int hash = HashOf(name);
    HashNames().try_emplace(hash, name);  // no allocation once the name is known
    return hash;
}

// A hash that was never registered comes back as its decimal number.
std::string Animator::NameOfHash(int hash) {
    auto it = HashNames().find(hash);
    return it == HashNames().end() ? std::to_string(hash) : it->second;
}

// The copy shares the controller but starts in the default state with default parameter values.
// Bone bindings are not copied, as they point at the original's bones.
Animator::Animator(const Animator& o)
    : Component(o), speed(o.speed), keepStateOnDisable(o.keepStateOnDisable), _controller(o._controller) {
    ResetToDefaults();
}

// Values and state indices refer to the old controller's lists, so they are rebuilt here. A null
// controller leaves no state and no values.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    _controller = std::move(c);
    _bindings.clear();
    _initialised = false;
    ResetToDefaults();
}

// Values are pushed in the controller's parameter order, so a parameter's index also finds its
// value. An unknown default state falls back to the first one; without states _state stays -1,
// which the other methods treat as nothing to play.
void Animator::ResetToDefaults() {
    _values.clear();
    _state = -1;
    _fromState = -1;
    _fadeDuration = _fadeElapsed = 0;
    _time = 0;
    if (!_controller) return;
    for (auto& p : _controller->parameters) _values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    int def = _controller->StateIndex(_controller->defaultState);
    if (def < 0 && !_controller->states.empty()) def = 0;
    _state = def;
}

// Gives null for an unknown name, a wrong type or a parameter that has no value slot yet. The
// warning comes once per hash and animator, so a wrong call made each frame does not flood the
// log.
Animator::Value* Animator::Param(int hash, AnimatorParameterType type, const char* what) {
    int i = _controller ? _controller->ParameterIndex(hash) : -1;
    if (i >= 0 && _controller->parameters[static_cast<size_t>(i)].type == type &&
        static_cast<size_t>(i) < _values.size())
        return &_values[static_cast<size_t>(i)];
    if (_warned.insert(hash).second)
        Log::Warning("Animator on '{}': no {} parameter '{}' ({})", gameObject() ? gameObject()->name() : "?",
                     TypeName(type), NameOfHash(hash), what);
    return nullptr;
}

// The getters' version fails silently, and they then return false or zero.
const Animator::Value* Animator::Param(int hash, AnimatorParameterType type) const {
    int i = _controller ? _controller->ParameterIndex(hash) : -1;
    if (i < 0 || _controller->parameters[static_cast<size_t>(i)].type != type || static_cast<size_t>(i) >= _values.size())
        return nullptr;
    return &_values[static_cast<size_t>(i)];
}

// The call is logged even when no such trigger exists, with the last field telling whether it was
// accepted. An accepted trigger stays set until a transition uses it or ResetTrigger clears it.
void Animator::SetTrigger(int hash) {
    Value* v = Param(hash, AnimatorParameterType::Trigger, "SetTrigger");
    _triggerLog.push_back({NameOfHash(hash), hash, Time::frameCount(), Time::time(), v != nullptr});
    if (v) v->b = true;
}

void Animator::ResetTrigger(int hash) {
    if (Value* v = Param(hash, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

void Animator::SetBool(int hash, bool b) {
    if (Value* v = Param(hash, AnimatorParameterType::Bool, "SetBool")) v->b = b;
}
bool Animator::GetBool(int hash) const {
    const Value* v = Param(hash, AnimatorParameterType::Bool);
    return v && v->b;
}
void Animator::SetFloat(int hash, float f) {
    if (Value* v = Param(hash, AnimatorParameterType::Float, "SetFloat")) v->f = f;
}
float Animator::GetFloat(int hash) const {
    const Value* v = Param(hash, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int hash, int i) {
    if (Value* v = Param(hash, AnimatorParameterType::Int, "SetInteger")) v->i = i;
}
int Animator::GetInteger(int hash) const {
    const Value* v = Param(hash, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const Value* v = Param(StringToHash(name), AnimatorParameterType::Trigger);
    return v && v->b;
}

// Counts calls to SetTrigger, including rejected ones, not transitions fired.
size_t Animator::TriggerCount(const std::string& name) const {
    size_t n = 0;
    for (auto& r : _triggerLog) n += r.name == name;
    return n;
}

// Cuts to the state without a fade, ending one in progress, and poses the bones at once instead of
// at the next Update. An unknown state changes nothing.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    int s = _controller ? _controller->StateIndex(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator on '{}': no state '{}' to play", gameObject() ? gameObject()->name() : "?", stateName);
        return;
    }
    _initialised = true;
    Enter(s, normalizedTime, 0);
    ApplyPose();
}

// The static empty string gives the returned reference something to refer to when there is no
// state.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!_controller || _state < 0) return none;
    return _controller->states[static_cast<size_t>(_state)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!_controller || _state < 0) return info;
    auto& s = _controller->states[static_cast<size_t>(_state)];
    info.name = s.name;
    info.nameHash = StringToHash(s.name);
    // Not wrapped: a looping state halfway through its third round reports 2.5. During a
    // cross-fade this is the time of the state being entered.
    info.normalizedTime = _time;
    info.length = s.length();
    return info;
}

// The old state and time must be saved before they are overwritten below. A zero fade, or no state
// to fade from, makes a plain cut.
void Animator::Enter(int state, float normalizedTime, float fade) {
    if (fade > 0 && _state >= 0) {
        _fromState = _state;
        _fromTime = _time;
        _fadeDuration = fade;
        _fadeElapsed = 0;
    } else {
        _fromState = -1;
        _fadeDuration = _fadeElapsed = 0;
    }
    _state = state;
    _time = normalizedTime;
}

int Animator::ConditionParameter(const AnimatorCondition& c) const {
    // Every parameter's name was registered when it was added; only an unknown one is
    // registered here, for the warnings that name it.
    int i = _controller->ParameterIndex(c.parameterHash());
    if (i < 0) StringToHash(c.parameter());
    return i;
}

// Conditions must hold together, and one with an unknown parameter fails the transition. Nothing
// is changed here, so triggers survive a transition that is not taken.
bool Animator::Holds(const AnimatorTransition& t) const {
    // Compared with the unwrapped time: an exit time of 0.75 blocks at 0.7 but still passes at
    // 1.2, in a looping clip's second round.
    if (t.hasExitTime && _time < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
    for (auto& c : t.conditions) {
        int i = ConditionParameter(c);
        if (i < 0) return false;
        const auto& p = _controller->parameters[static_cast<size_t>(i)];
        const Value& v = _values[static_cast<size_t>(i)];
        float x = p.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
            case AnimatorConditionMode::Less: ok = x < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = x != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    if (!_controller || _state < 0) return;
    _initialised = true;
    auto& states = _controller->states;
    // Time is counted in state lengths: a dt of 0.1 at state speed 2 and length 4 adds 0.05.
    _time += dt * speed * states[static_cast<size_t>(_state)].speed / states[static_cast<size_t>(_state)].length();
    if (_fromState >= 0) {
        _fromTime += dt * speed * states[static_cast<size_t>(_fromState)].speed / states[static_cast<size_t>(_fromState)].length();
        // The fade runs on plain dt, so neither the animator's nor a state's speed stretches it.
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) _fromState = -1, _fadeDuration = _fadeElapsed = 0;
    }
    // The pose of the time reached comes first, so a state left now still shows its last frame
    // (a clip that ends in a pose hands that pose to a state without a clip).
    ApplyPose();
    // One transition a frame: from-any-state ones first, then those of the current state.
    bool fired = false;
    // Triggers set while a cross-fade blocks transitions stay set and can fire one afterwards.
    if (!IsInTransition()) {
        const std::string& cur = states[static_cast<size_t>(_state)].name;
        // Within a pass the controller's list order decides which transition wins.
        for (int pass = 0; pass < 2 && !fired; ++pass) {
            for (auto& t : _controller->transitions) {
                bool any = t.from.empty();
                if ((pass == 0) != any || (!any && t.from != cur)) continue;
                if (any && !t.canTransitionToSelf && t.to == cur) continue;
                // Both are pure; the conditions, cheaper, go first.
                if (!Holds(t)) continue;
                // Looked up before the triggers are cleared, so a transition to a missing state
                // does not use them up.
                int target = _controller->StateIndex(t.to);
                if (target < 0) continue;
                for (auto& c : t.conditions) {  // triggers are used up by the transition they fire
                    int i = ConditionParameter(c);
                    if (i >= 0 && _controller->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
                        _values[static_cast<size_t>(i)].b = false;
                }
                Enter(target, 0, t.duration);
                fired = true;
                break;
            }
        }
    }
    // Without a fade this shows the new state's first pose in the same frame.
    if (fired) ApplyPose();
}

// A state without a clip writes nothing, so the bones keep the pose they had.
void Animator::ApplyPose() {
    if (!_controller || _state < 0) return;
    Transform& root = *transform();
    auto& states = _controller->states;
    const AnimatorState& s = states[static_cast<size_t>(_state)];
    if (_fromState < 0 || _fadeDuration <= 0) {
        if (s.clip) s.clip->Apply(Bones(root, *s.clip), s.clip->ClipTime(_time));
        return;
    }
    // Cross-fade: the old state's pose, then the new one weighted in channel by channel.
    const AnimatorState& f = states[static_cast<size_t>(_fromState)];
    float w = Mathf::Clamp01(_fadeElapsed / _fadeDuration);
    // The old pose goes onto the bones first because the blend below reads its starting values
    // back from them. With a fade of 0.4 s and 0.1 s elapsed, w is 0.25, so a position going from
    // 0 to 8 is written as 2. Channels the old clip does not write start from what the bone holds.
    if (f.clip) f.clip->Apply(Bones(root, *f.clip), f.clip->ClipTime(_fromTime));
    if (!s.clip) return;
    float t = s.clip->ClipTime(_time);
    const std::vector<Transform*>& bones = Bones(root, *s.clip);
    const auto& tracks = s.clip->tracks();
    for (size_t i = 0; i < tracks.size() && i < bones.size(); ++i) {
        Transform* b = bones[i];
        if (!b) continue;
        TransformPose p = s.clip->Pose(i, t);
        if (p.position) p.position = Vector3::LerpUnclamped(b->localPosition(), *p.position, w);
        if (p.rotation) p.rotation = Quaternion::Slerp(b->localRotation(), *p.rotation, w);
        if (p.scale) p.scale = Vector3::LerpUnclamped(b->localScale(), *p.scale, w);
        AnimationClip::Write(*b, p);
    }
}

// Keeps one binding per clip serial and searches again when the root, the hierarchy version or the
// number of tracks differs. New keys on existing tracks need no new search.
const std::vector<Transform*>& Animator::Bones(Transform& root, const AnimationClip& clip) {
    BoneBinding* b = nullptr;
    for (auto& e : _bindings)
        if (e.clip == clip.serial()) b = &e;
    if (!b) b = &_bindings.emplace_back(), b->clip = clip.serial();
    const uint64_t version = GameObject::hierarchyVersion();
    const auto& tracks = clip.tracks();
    if (b->root != &root || b->hierarchy != version || b->bones.size() != tracks.size()) {
        AnimationClip::BoneFinder finder(root);
        b->bones.clear();
        // Missing bones are stored as null to keep the list indexed like the tracks; they are
        // looked for again after the next hierarchy change.
        for (auto& track : tracks) b->bones.push_back(finder.Find(track.path));
        b->root = &root;
        b->hierarchy = version;
    }
    return b->bones;
}

void Animator::OnEnable() {
    // Before the first Step or Play there is nothing to reset, and parameters set by then must
    // survive being enabled.
    if (_initialised && !keepStateOnDisable) {
        auto log = std::move(_triggerLog);
        ResetToDefaults();
        _triggerLog = std::move(log);
    }
}

void Animator::Update() { Step(Time::deltaTime()); }

}  // namespace engine
