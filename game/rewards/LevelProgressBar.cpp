/*
 * Plays the stage row's animations in answer to three event bus signals: show, next stage and
 * hide. `_currentStageNumber` counts the finished stages from 0 and indexes both the check marks
 * and the icon the outline leaves, so the two lists must be in the same order. The tweens work on
 * scale and local x, and their completions hold `Ref`s because the objects may be gone by then.
 */
#include "game/rewards/LevelProgressBar.h"

#include "engine/routine/Wait.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

void LevelProgressBar::OnEnable() {
    EventBus::OnLevelProgressBarShowed.Subscribe<&LevelProgressBar::Show>(this);
    EventBus::OnLevelProgressBarHided.Subscribe<&LevelProgressBar::Hide>(this);
    EventBus::OnNextStageLoaded.Subscribe<&LevelProgressBar::Advance>(this);
}

// Must mirror `OnEnable`, or the bus would keep a handler for a disabled bar.
void LevelProgressBar::OnDisable() {
    EventBus::OnLevelProgressBarShowed.Unsubscribe<&LevelProgressBar::Show>(this);
    EventBus::OnLevelProgressBarHided.Unsubscribe<&LevelProgressBar::Hide>(this);
    EventBus::OnNextStageLoaded.Unsubscribe<&LevelProgressBar::Advance>(this);
}

// A missing icon gives 0, which in the installed row is the middle icon's place.
float LevelProgressBar::IconX(size_t index) const {
    if (index >= _stageIcons.size()) return 0;
    auto* icon = _stageIcons[index].get();
    return icon ? icon->localPosition().x : 0;
}

void LevelProgressBar::Show() { StartCoroutine(ShowRoutine()); }

// With three icons the pops start at 0.25, 0.40 and 0.55 s. The outline sets off with the last pop
// and grows only once it has reached the first icon.
engine::Routine LevelProgressBar::ShowRoutine() {
    co_await engine::Wait(0.25);
    for (size_t i = 0; i < _stageIcons.size(); ++i) {
        if (i > 0) co_await engine::Wait(0.15);
        if (auto* icon = _stageIcons[i].get())
            engine::Sequence::Create()
                .Append(TransformTweens::Scale(icon, 1.1f, 0.15f))
                .Append(TransformTweens::Scale(icon, 1.0f, 0.1f))
                .SetTarget(icon);
    }
    if (auto* outline = _outline.get()) {
        engine::Ref<engine::ui::RectTransform> ref = outline;
        TransformTweens::LocalMoveX(outline, IconX(0), 0.25f).OnComplete([ref] {
            if (auto* o = ref.get()) TransformTweens::Scale(o, 1.25f, 0.1f);
        });
    }
}

// With three stages, the first call ticks mark 0 and moves the outline to icon 1. The third ticks
// mark 2 and leaves the outline hidden, and further calls return early.
void LevelProgressBar::Advance() {
    const int count = static_cast<int>(_stageIcons.size());
    const int k = _currentStageNumber;
    if (k >= count) return;
    _currentStageNumber = k + 1;
    if (k < static_cast<int>(_checkMarkIcons.size())) {
        if (auto* mark = _checkMarkIcons[static_cast<size_t>(k)].get())
            engine::Sequence::Create()
                .Append(TransformTweens::Scale(mark, 1.1f, 0.5f))
                .Append(TransformTweens::Scale(mark, 1.0f, 0.15f))
                .SetTarget(mark);
    }
    auto* outline = _outline.get();
    if (!outline) return;
    engine::Tweens::Kill(outline);
    // The outline vanishes almost at once, so its one-second slide is not seen, and it pops up at
    // the new icon.
    TransformTweens::Scale(outline, 0.0f, 0.01f);
    if (k + 1 < count) {
        engine::Ref<engine::ui::RectTransform> ref = outline;
        TransformTweens::LocalMoveX(outline, IconX(static_cast<size_t>(k + 1)), 1.0f).OnComplete([ref] {
            if (auto* o = ref.get()) TransformTweens::Scale(o, 1.1f, 0.25f);
        });
    }
}

void LevelProgressBar::Hide() {
    if (auto* outline = _outline.get()) {
        // A slide that finished now would scale the outline up again, so running tweens are
        // dropped first.
        engine::Tweens::Kill(outline);
        TransformTweens::Scale(outline, 0.0f, 0.1f);
    }
    StartCoroutine(HideRoutine());
}

engine::Routine LevelProgressBar::HideRoutine() {
    for (size_t i = 0; i < _stageIcons.size(); ++i) {
        if (auto* icon = _stageIcons[i].get()) TransformTweens::Scale(icon, 0.0f, 0.1f);
        if (i < _checkMarkIcons.size())
            if (auto* mark = _checkMarkIcons[i].get()) TransformTweens::Scale(mark, 0.0f, 0.1f);
        // Slightly longer than the 0.1 s shrink, so each icon is gone before the next starts and
        // the last before the row is switched off.
        co_await engine::Wait(0.11);
    }
    gameObject()->SetActive(false);
}
