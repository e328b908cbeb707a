#include "game/cameras/WorkAreaFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/content/ContentTemplates.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kPortraitAspect = 9.0f / 16.0f;
}  // namespace

float WorkAreaFraming::FramingDistance(engine::Vector2 patch, float fieldOfView, float share, float nearest,
                                       float farthest) {
    const float halfTan = std::tan(std::clamp(fieldOfView, 1.0f, 170.0f) * 0.5f * kPi / 180.0f);
    if (!(patch.x > 0) || !(patch.y > 0) || !(share > 0)) return farthest;
    // The frame is narrower than it is tall: the width fills `share` of the view's width; a long
    // patch fills at most kTallShare of its height, leaving the top for the bars and the bubble.
    const float byWidth = patch.x / (kPortraitAspect * share);
    const float byHeight = patch.y / std::min(share, kTallShare);
    return std::clamp(std::max(byWidth, byHeight) / (2.0f * halfTan), nearest, farthest);
}

void WorkAreaFraming::LateUpdate() {
    // The installed place is taken on the first frame, once the installer has set it.
    if (!_rested) {
        _rested = true;
        _restOffset = transform()->position() - _workPoint;
        _distance = _restOffset.magnitude();
    }
    // The work models only come and go with the hierarchy: measured again when it changes.
    const uint64_t version = engine::GameObject::hierarchyVersion();
    if (version == _measuredAt) return;
    _measuredAt = version;
    const float rest = _restOffset.magnitude();
    if (!(rest > 0)) return;
    const auto* camera = gameObject()->GetComponent<engine::VirtualCamera>();
    const float fov = camera ? camera->lens.fieldOfView : 40.0f;
    const auto patch = ContentTemplates::PatchUnder(_workPlace.get());
    const float wanted = patch ? FramingDistance(*patch, fov, _share, _nearest, _farthest) : rest;
    if (std::abs(wanted - _distance) < 0.001f) return;
    _distance = wanted;
    const engine::Vector3 place = _workPoint + _restOffset * (wanted / rest);
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    // The camera in use glides to its new place; the others are simply set.
    if (camera && camera->isActiveAndEnabled()) engine::TransformTweens::Move(t, place, MOVE_DURATION);
    else t->SetPosition(place);
}
