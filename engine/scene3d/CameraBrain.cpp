#include "engine/scene3d/CameraBrain.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Camera.h"

namespace engine {
namespace {

// Hooks the brains into the camera phase of the frame, once per engine context.
struct Brains {
    Brains() { Engine::AddHook(FramePhase::Cameras, [] { CameraBrain::UpdateAll(); }); }
    std::vector<CameraBrain*> enabled;
    std::vector<CameraBrain*> running;  // the frame's copy of `enabled`, kept to reuse its storage
};

Brains& B() { return EngineContext::Current().Get<Brains>(); }

CameraState Lerp(const CameraState& a, const CameraState& b, float w) {
    CameraState s;
    s.position = Vector3::LerpUnclamped(a.position, b.position, w);
    s.rotation = Quaternion::SlerpUnclamped(a.rotation, b.rotation, w);
    s.fieldOfView = Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, w);
    s.nearClipPlane = Mathf::LerpUnclamped(a.nearClipPlane, b.nearClipPlane, w);
    s.farClipPlane = Mathf::LerpUnclamped(a.farClipPlane, b.farClipPlane, w);
    return s;
}

bool Matches(const std::string& pattern, const VirtualCamera* cam) {
    return pattern == "*" || (cam && cam->gameObject()->name() == pattern);
}

}  // namespace

float CameraBlendDefinition::Weight(float t) const {
    if (style == CameraBlendStyle::Cut || time <= 0) return 1;
    float x = Mathf::Clamp01(t / time);
    switch (style) {
        case CameraBlendStyle::EaseInOut: return x * x * (3 - 2 * x);
        case CameraBlendStyle::EaseIn: return x * x;
        case CameraBlendStyle::EaseOut: return 1 - (1 - x) * (1 - x);
        default: return x;
    }
}

float CameraBrain::blendWeight() const { return _blending ? _blend.Weight(_blendElapsed) : 1.0f; }

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    if (!from) return {CameraBlendStyle::Cut, 0};
    // An exact pair wins over a wildcard, a wildcard over the default.
    const CameraBlendOverride* best = nullptr;
    int bestScore = -1;
    for (auto& o : customBlends) {
        if (!Matches(o.from, from) || !Matches(o.to, to)) continue;
        int score = (o.from != "*") + (o.to != "*");
        if (score > bestScore) best = &o, bestScore = score;
    }
    return best ? best->blend : defaultBlend;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* top = VirtualCamera::HighestPriority();
    double now = Time::timeAsDouble();
    if (top != _live.get()) {
        VirtualCamera* previous = _live.get();
        CameraBlendDefinition blend = BlendFor(_hasOutput ? previous : nullptr, top);
        if (top && _hasOutput && blend.style != CameraBlendStyle::Cut && blend.time > 0) {
            // Interrupting a blend starts the next one from what is on screen now.
            if (_blending || !previous) _from.reset(), _fromState = _output;
            else _from = previous;
            _blend = blend;
            _blendElapsed = 0;
            _blending = true;
        } else {
            _blending = false;
        }
        _live = top;
    } else if (_blending) {
        _blendElapsed += dt;
        if (_blendElapsed >= _blend.time) _blending = false;
    }
    if (!_live) return;
    CameraState target = _live->State(now);
    if (_blending) {
        // Keep the last state of the camera blended from, in case it is destroyed mid-blend.
        if (_from) _fromState = _from->State(now);
        _output = Lerp(_fromState, target, _blend.Weight(_blendElapsed));
    } else {
        _output = target;
    }
    _hasOutput = true;
    Apply();
}

void CameraBrain::Apply() {
    transform()->SetPosition(_output.position);
    transform()->SetRotation(_output.rotation);
    if (auto* cam = GetComponent<Camera>()) {
        cam->fieldOfView = _output.fieldOfView;
        cam->nearClipPlane = _output.nearClipPlane;
        cam->farClipPlane = _output.farClipPlane;
    }
}

void CameraBrain::UpdateAll() {
    // A brain may be disabled by what it moves: the frame runs over a copy and skips brains
    // no longer enabled. The copy is taken out while it runs, in case an update comes back here.
    std::vector<CameraBrain*> brains = std::move(B().running);
    brains.assign(B().enabled.begin(), B().enabled.end());
    for (CameraBrain* b : brains)
        if (std::find(B().enabled.begin(), B().enabled.end(), b) != B().enabled.end())
            b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    brains.clear();
    B().running = std::move(brains);
}

void CameraBrain::OnEnable() {
    auto& b = B();
    if (std::find(b.enabled.begin(), b.enabled.end(), this) == b.enabled.end()) b.enabled.push_back(this);
}

void CameraBrain::OnDisable() { std::erase(B().enabled, this); }

CameraBrain::~CameraBrain() {
    if (Brains* b = EngineContext::FindInCurrent<Brains>()) std::erase(b->enabled, this);
}

}  // namespace engine
