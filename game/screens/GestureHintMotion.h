#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

// The moving finger of a gesture tooltip: while the tooltip is shown it runs the finger along its
// waypoints (anchored positions) over and over, so the player sees which way to swipe.
class GestureHintMotion : public engine::Component {
public:
    GestureHintMotion() = default;
    GestureHintMotion(const GestureHintMotion&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Scene settings.
    engine::Ref<engine::ui::RectTransform> _finger;
    std::vector<engine::Vector2> _waypoints;  // two points: a straight swipe; more: a closed curve
    float _duration = 1.0f;

private:
    engine::Tween _tween;
};
