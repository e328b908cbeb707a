/*
 * Builds the tweens that popups share for opening and closing; a null target gives an empty tween
 * or sequence instead of a crash.
 */
#include "game/screens/PopupTweens.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

engine::Tween PopupTweens::FadeInDimmer(engine::ui::Image* dimmer) {
    if (!dimmer) return {};
    dimmer->SetAlpha(0);
    return engine::ui::UiTweens::Fade(dimmer, DIMMER_ALPHA, 0.25f);
}

engine::Sequence PopupTweens::PopIn(engine::Transform* t, float up, float delay) {
    if (!t) return {};
    engine::Sequence s = engine::Sequence::Create();
    // The steps run one after the other, so with the default `up` the pop takes 0.25 + 0.1 = 0.35
    // s.
    s.Append(engine::TransformTweens::Scale(t, 1.1f, up)).Append(engine::TransformTweens::Scale(t, 1.0f, 0.1f));
    if (delay > 0) s.SetDelay(delay);
    s.SetTarget(t);
    return s;
}

engine::Tween PopupTweens::PopOut(engine::Transform* t) {
    if (!t) return {};
    return engine::TransformTweens::Scale(t, 0.0f, 0.1f);
}
