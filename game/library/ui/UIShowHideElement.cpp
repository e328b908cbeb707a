/*
 * Tweens a widget's anchored position, its scale or both towards the shown or hidden values, with
 * one duration, ease and delay for all. Show activates the object before animating, and Hide can
 * switch it off once its tween completes. The tweens are stopped when the component is destroyed.
 */
#include "game/library/ui/UIShowHideElement.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace ZelkoTools {

using engine::TransformTweens;
using engine::ui::UiTweens;

// Null for a plain transform; the callers then skip the move but can still scale.
engine::ui::RectTransform* UIShowHideElement::Rect() const {
    return dynamic_cast<engine::ui::RectTransform*>(transform());
}

void UIShowHideElement::Show(bool bFromHidden) {
    // A hide still in progress would otherwise run to its end and deactivate the object just
    // shown.
    engine::Tweens::Kill(transform());
    gameObject()->SetActive(true);
    if (bMove)
        if (auto* rt = Rect()) {
            // Without this jump the slide starts from wherever the widget stands.
            if (bFromHidden) rt->SetAnchoredPosition(HiddenPosition);
            UiTweens::AnchorPos(rt, ShownPosition, Duration).SetEase(Ease).SetDelay(Delay).SetUpdate(true);
        }
    if (bScale) TransformTweens::Scale(transform(), ShownScale, Duration).SetEase(Ease).SetDelay(Delay).SetUpdate(true);
}

void UIShowHideElement::Hide(bool bFromShown) {
    engine::Ref<engine::GameObject> go = gameObject();
    bool disable = DisableAfterHide;
    // Holds a Ref and a copy of the flag instead of this component. When moving and scaling are
    // both on, it runs for each tween, and the second call changes nothing.
    auto done = [go, disable] {
        if (disable)
            if (engine::GameObject* g = go.get()) g->SetActive(false);
    };
    if (bMove)
        if (auto* rt = Rect()) {
            if (bFromShown) rt->SetAnchoredPosition(ShownPosition);
            UiTweens::AnchorPos(rt, HiddenPosition, Duration).SetEase(Ease).SetDelay(Delay).SetUpdate(true).OnComplete(done);
        }
    if (bScale)
        TransformTweens::Scale(transform(), HiddenScale, Duration).SetEase(Ease).SetDelay(Delay).SetUpdate(true).OnComplete(done);
}

void UIShowHideElement::OnDestroy() { engine::Tweens::Kill(transform()); }

}  // namespace ZelkoTools
