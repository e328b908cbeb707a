/*
 * Works out camera shots and picks the winning camera. A shot starts from the transform or follow
 * target, is aimed and rolled, then passes through the recomposer and the noise. Enabled cameras
 * register themselves in a list held by the engine context, and a shared counter stamps each
 * activation to settle equal priorities.
 */
#include "engine/scene3d/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"

namespace engine {
namespace {

// Raw pointers are safe here: a camera leaves the list in OnDisable, which runs before it dies;
// the list goes with the engine context.
struct Registry {
    uint64_t sequence = 0;
    std::vector<VirtualCamera*> enabled;
};

Registry& R() { return EngineContext::Current().Get<Registry>(); }

}  // namespace

// The activation number is not copied; the copy stays at 0 until it is enabled or moved to the
// top.
VirtualCamera::VirtualCamera(const VirtualCamera& o)
    : Component(o), priority(o.priority), lens(o.lens), follow(o.follow), followOffset(o.followOffset), lookAt(o.lookAt) {}

VirtualCamera::~VirtualCamera() {
    if (Registry* r = EngineContext::FindInCurrent<Registry>()) std::erase(r->enabled, this);
}

CameraState VirtualCamera::RawState() const {
    CameraState s;
    s.position = follow ? follow->position() + followOffset : transform()->position();
    s.rotation = transform()->rotation();
    if (lookAt) {
        Vector3 dir = lookAt->position() - s.position;
        // A target within about 0.00001 units of the camera gives no usable direction, so the
        // transform's rotation is kept.
        if (dir.sqrMagnitude() > 1e-10f) s.rotation = Quaternion::LookRotation(dir);
    }
    // Multiplied on the right, so the roll turns about the camera's own forward axis after aiming.
    if (lens.dutch != 0) s.rotation = s.rotation * Quaternion::AngleAxis(lens.dutch, Vector3::forward());
    s.fieldOfView = lens.fieldOfView;
    s.nearClipPlane = lens.nearClipPlane;
    s.farClipPlane = lens.farClipPlane;
    return s;
}

CameraState VirtualCamera::State(double time) const {
    CameraState s = RawState();
    if (auto* rc = GetComponent<CameraRecomposer>(); rc && rc->enabled()) {
        s.rotation = (s.rotation * Quaternion::Euler(rc->tilt, rc->pan, rc->dutch)).normalized();
        // Keeps the angle usable for a perspective view: 60 degrees at a zoom scale of 4 would be
        // 240 and becomes 179.
        s.fieldOfView = std::clamp(s.fieldOfView * rc->zoomScale, 1.0f, 179.0f);
    }
    if (auto* n = GetComponent<CameraNoise>(); n && n->enabled() && n->amplitudeGain != 0) {
        // Uses the recomposed rotation, so the shake follows the axes of the final framing.
        s.position += s.rotation * n->PositionOffset(time);
        s.rotation = (s.rotation * Quaternion::Euler(n->RotationOffset(time))).normalized();
    }
    return s;
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() { _sequence = ++R().sequence; }

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<VirtualCamera*>& VirtualCamera::Enabled() { return R().enabled; }

// Returns null when no camera is enabled. Of two cameras at priority 10 with numbers 3 and 5, the
// one with 5 wins.
VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : R().enabled)
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->_sequence > best->_sequence))
            best = v;
    return best;
}

void VirtualCamera::OnEnable() {
    auto& r = R();
    _sequence = ++r.sequence;
    // The check keeps a camera from being listed twice if it is enabled again without a disable
    // between.
    if (std::find(r.enabled.begin(), r.enabled.end(), this) == r.enabled.end()) r.enabled.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(R().enabled, this); }

}  // namespace engine
