/*
 * Builds and searches the description of a state machine. The parameter calls return the
 * controller, so they can be chained, while adding a state or transition returns the new element
 * for further setup. Lookups scan from the front and return the first match, so a later duplicate
 * of a hash or state name is not found.
 */
#include "engine/scene3d/AnimatorController.h"

#include "engine/scene3d/Animator.h"

namespace engine {

AnimatorController& AnimatorController::AddTrigger(const std::string& n) {
    parameters.push_back({n, Animator::StringToHash(n), AnimatorParameterType::Trigger});
    return *this;
}
AnimatorController& AnimatorController::AddBool(const std::string& n, bool v) {
    AnimatorParameter p{n, Animator::StringToHash(n), AnimatorParameterType::Bool};
    p.defaultBool = v;
    parameters.push_back(p);
    return *this;
}
AnimatorController& AnimatorController::AddFloat(const std::string& n, float v) {
    AnimatorParameter p{n, Animator::StringToHash(n), AnimatorParameterType::Float};
    p.defaultFloat = v;
    parameters.push_back(p);
    return *this;
}
AnimatorController& AnimatorController::AddInt(const std::string& n, int v) {
    AnimatorParameter p{n, Animator::StringToHash(n), AnimatorParameterType::Int};
    p.defaultInt = v;
    parameters.push_back(p);
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& n, std::shared_ptr<AnimationClip> clip, float speed) {
    // A default name set beforehand stays; otherwise the first state added supplies it.
    if (states.empty() && defaultState.empty()) defaultState = n;
    states.push_back({n, std::move(clip), speed});
    // The reference points into the vector, so a later AddState may reallocate and invalidate it.
    // Finish with one state before adding the next.
    return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.duration = duration;
    transitions.push_back(t);
    // As with states, this reference is good only until the transitions vector grows.
    return transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to, float duration) {
    return AddTransition("", to, duration);
}

int AnimatorController::ParameterIndex(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(int hash) const {
    int i = ParameterIndex(hash);
    // The pointer is into parameters, so adding a parameter can invalidate it.
    return i < 0 ? nullptr : &parameters[static_cast<size_t>(i)];
}

int AnimatorController::StateIndex(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
