/*
 * Shows and closes a panel by fading its canvas group, with interaction off while a fade runs. The
 * end of each fade calls the matching finish step; without a canvas group that step runs at once.
 */
#include "game/library/ui/BigPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace ZelkoTools {

using engine::ui::UiTweens;

void BigPanel::Start() {
    if (engine::ui::Button* b = CloseButton.get()) b->onClick.AddListener<&BigPanel::Close>(this);
}

void BigPanel::OnShowStart() {
    gameObject()->SetActive(true);
    engine::ui::CanvasGroup* g = CGroup.get();
    if (!g) return OnShowFinish();
    g->interactable = false;
    g->SetAlpha(0);
    // The callback goes through a Ref and checks it, so it does nothing once the Ref no longer
    // yields a panel.
    engine::Ref<BigPanel> self = this;
    UiTweens::Fade(g, 1, kFadeDuration).OnComplete([self] {
        if (BigPanel* p = self.get()) p->OnShowFinish();
    });
}

void BigPanel::OnShowFinish() {
    if (auto* g = CGroup.get()) g->interactable = true;
    Panel::OnShowFinish();
}

void BigPanel::OnCloseStart() {
    if (engine::ui::CanvasGroup* g = CGroup.get()) {
        g->interactable = false;
        engine::Ref<BigPanel> self = this;
        UiTweens::Fade(g, 0, kFadeDuration).OnComplete([self] {
            if (BigPanel* p = self.get()) p->OnCloseFinish();
        });
        Panel::OnCloseStart();
    } else {
        // Keeps the order of the fading path, where closing starts before it finishes.
        Panel::OnCloseStart();
        OnCloseFinish();
    }
}

void BigPanel::OnDestroy() {
    if (auto* g = CGroup.get()) engine::Tweens::Kill(g);
}

}  // namespace ZelkoTools
