/*
 * Plays the popup's opening and closing tweens and ends each phase from a completion callback.
 * Show leads to OnShowStart, whose box tween or delayed call leads to OnShowFinish; Close runs the
 * same way through the background fade to OnCloseFinish. The callbacks hold a Ref and check it,
 * because the panel may be gone by the time they run.
 */
#include "game/library/ui/PopupPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/library/foundation/PoolExtensionMethods.h"

namespace ZelkoTools {

using engine::TransformTweens;
using engine::Tweens;
using engine::ui::UiTweens;

void PopupPanel::Start() {
    if (engine::ui::Button* b = CloseButton.get()) m_closeListener = b->onClick.AddListener<&PopupPanel::Close>(this);
}

void PopupPanel::SetContentInput(bool on) {
    if (auto* g = InnerCGroup.get()) g->interactable = on;
}

void PopupPanel::OnShowStart() {
    gameObject()->SetActive(true);
    SetContentInput(false);
    engine::Ref<PopupPanel> self = this;
    if (auto* bg = Background.get()) {
        // Starting from zero makes the fade cover the whole way up to BackgroundAlpha on each
        // opening.
        bg->SetAlpha(0);
        UiTweens::Fade(bg, BackgroundAlpha, kShowFadeDuration).SetUpdate(true);
    }
    auto finish = [self] {
        if (PopupPanel* p = self.get()) p->OnShowFinish();
    };
    if (auto* box = ScalableRect.get()) {
        // An earlier close shrank the box to zero in x and y, so a reused popup needs its full
        // scale back before the punch.
        box->SetLocalScale(engine::Vector3::one());
        // The punch takes 0.5 s and the background fade 0.3 s, so the end of the punch marks the
        // end of the opening.
        TransformTweens::PunchScale(box, {0.2f, 0.2f, 0}, kShowPunchDuration, 3, 1).SetUpdate(true).OnComplete(finish);
    } else {
        // The target ties the delayed call to this panel, which lets OnDestroy kill it.
        Tweens::DelayedCall(kShowPunchDuration, finish, true).SetTarget(this);
    }
}

void PopupPanel::OnShowFinish() {
    SetContentInput(true);
    Panel::OnShowFinish();
}

void PopupPanel::OnCloseStart() {
    SetContentInput(false);
    engine::Ref<PopupPanel> self = this;
    auto finish = [self] {
        if (PopupPanel* p = self.get()) p->OnCloseFinish();
    };
    // Drops tweens still running on the box so they don't compete with the shrink for its scale.
    if (auto* box = ScalableRect.get()) Tweens::Kill(box);
    if (auto* bg = Background.get()) {
        // The fade lasts 0.6 s and the shrink 0.4 s, so the close ends with the fade, after the
        // box has gone.
        UiTweens::Fade(bg, 0, kCloseFadeDuration).SetUpdate(true).OnComplete(finish);
    } else {
        // Without a background nothing would end the close: finish when its fade would have.
        Tweens::DelayedCall(kCloseFadeDuration, finish, true).SetTarget(this);
    }
    if (auto* box = ScalableRect.get())
        TransformTweens::Scale(box, engine::Vector3{0, 0, 1}, kCloseScaleDuration).SetEase(engine::Ease::InBack).SetUpdate(true);
    Panel::OnCloseStart();
}

void PopupPanel::OnCloseFinish() {
    // The owner is told before the object is destroyed or deactivated, so the pointer it receives
    // still refers to a live panel.
    Panel::OnCloseFinish();
    if (DeleteOnClose) PoolExtensionMethods::ADestroy(gameObject());
    else gameObject()->SetActive(false);
}

void PopupPanel::OnDestroy() {
    if (auto* box = ScalableRect.get()) Tweens::Kill(box);
    if (auto* bg = Background.get()) Tweens::Kill(bg);
    Tweens::Kill(static_cast<const engine::Object*>(this));  // the delayed finishes
}

}  // namespace ZelkoTools
