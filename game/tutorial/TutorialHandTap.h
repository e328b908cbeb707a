#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

// The tutorial hand's tapping: while the hand is shown its picture dips toward the point it
// touches and lifts again, over and over, so the player reads it as "tap here".
class TutorialHandTap : public engine::Component {
public:
    TutorialHandTap() = default;
    TutorialHandTap(const TutorialHandTap&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Scene settings: the picture that moves, how far it lifts and how long a dip takes.
    engine::Ref<engine::ui::RectTransform> _picture;
    float _lift = 26;
    float _duration = 0.45f;

private:
    engine::Tween _tween;
};
