/*
 * Moves a finger image along its waypoints in an endless loop for as long as the component is
 * enabled. Two points use a plain position tween; three or more use a tweened phase from 0 to 1
 * that is turned into a position on the closed path. Both kinds end up in `_tween`, which
 * `OnDisable` kills.
 */
#include "game/screens/GestureHintMotion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

void GestureHintMotion::OnEnable() {
    engine::ui::RectTransform* finger = _finger.get();
    // With fewer than two points there is no path, and the finger stays where it is.
    if (!finger || _waypoints.size() < 2) return;
    finger->SetAnchoredPosition(_waypoints.front());
    if (_waypoints.size() == 2) {
        // `Restart` makes the finger jump back to the first point after each swipe instead of
        // sliding back.
        _tween = engine::ui::UiTweens::AnchorPos(finger, _waypoints.back(), _duration)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLoops(-1, engine::LoopType::Restart);
        return;
    }
    // A closed curve: the phase runs round the waypoints, back to the first.
    engine::Ref<engine::ui::RectTransform> ref = finger;
    const std::vector<engine::Vector2> points = _waypoints;
    // Shared by the tween's getter and setter, which both outlive this call.
    auto phase = std::make_shared<float>(0.0f);
    _tween = engine::Tweens::To([phase] { return *phase; },
                                [phase, ref, points](float p) {
                                    *phase = p;
                                    engine::ui::RectTransform* rt = ref.get();
                                    if (!rt) return;
                                    const float n = static_cast<float>(points.size());
                                    // With 4 points, phase 0.6 gives 2.4: 40% of the way from
                                    // point 2 to point 3. Phase 0.9 gives 3.6, where the next
                                    // index wraps to point 0, and phase 1 falls back to 0, the
                                    // same place as the end of the path.
                                    const float at = std::fmod(std::max(p, 0.0f), 1.0f) * n;
                                    const size_t i = static_cast<size_t>(at) % points.size();
                                    const engine::Vector2 a = points[i], b = points[(i + 1) % points.size()];
                                    rt->SetAnchoredPosition(engine::Vector2::Lerp(a, b, at - std::floor(at)));
                                },
                                1.0f, _duration)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(finger)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void GestureHintMotion::OnDisable() {
    _tween.Kill();
}
