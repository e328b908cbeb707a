#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Keeps a work-table camera at the distance that frames the work model lying on the table: the
// camera stays on its line of sight to the work point and moves in or out so that the paintable
// patch fills `_share` of the view's width (a long one at most kTallShare of its height), whatever the size
// of the chosen body area. With no work model it stands at its installed place.
class WorkAreaFraming : public engine::Component {
public:
    WorkAreaFraming() = default;
    WorkAreaFraming(const WorkAreaFraming&) = default;

    // Seconds a change of framing takes while the camera is the one in use.
    static constexpr float MOVE_DURATION = 0.5f;
    // The largest share of the view's height a patch is framed to.
    static constexpr float kTallShare = 0.45f;

    void LateUpdate() override;

    // The distance from the work point at which a patch of `patch` (metres, width x depth on the
    // table) fills `share` of a portrait view of `fieldOfView` degrees, kept within [nearest, farthest].
    static float FramingDistance(engine::Vector2 patch, float fieldOfView, float share, float nearest, float farthest);

    // Scene settings.
    engine::Ref<engine::Transform> _workPlace;
    engine::Vector3 _workPoint;
    float _share = 0.5f;
    float _nearest = 0.18f;
    float _farthest = 1.2f;

private:
    bool _rested = false;
    engine::Vector3 _restOffset;  // the installed offset from the work point
    float _distance = 0;          // the distance framed last
    uint64_t _measuredAt = ~uint64_t{0};  // the hierarchy version the patch was measured at
};
