#pragma once
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// The popups' shared motions: the dimmer fades in to 0.35 over 0.25 s; a frame or button pops to
// 1.1 and settles at 1 over 0.1 s; closing scales to 0 over 0.1 s.
class PopupTweens {
public:
    static constexpr float DIMMER_ALPHA = 0.35f;

    static engine::Tween FadeInDimmer(engine::ui::Image* dimmer);
    static engine::Sequence PopIn(engine::Transform* t, float up = 0.25f, float delay = 0.0f);
    static engine::Tween PopOut(engine::Transform* t);
};
