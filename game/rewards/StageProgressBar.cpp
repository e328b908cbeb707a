/*
 * Drives one filler image in two ways: by tweens that add a given amount, and by a `CounterFill`
 * that follows the paint counters while it is enabled. Event bus signals choose between them and
 * also scale the whole bar in and out. Both write the same fill amount, so the running tween is
 * killed before the counter takes over.
 */
#include "game/rewards/StageProgressBar.h"

#include "engine/paint/ChangeCounter.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

void StageProgressBar::Awake() {
    if (auto* filler = _filler.get()) {
        auto* fill = filler->gameObject()->GetComponent<engine::CounterFill>();
        // An existing driver is reused with its enabled state unchanged. A new one starts
        // disabled, so it leaves the fill alone until `EnableCounter`.
        if (!fill) {
            fill = filler->gameObject()->AddComponent<engine::CounterFill>();
            fill->SetEnabled(false);
        }
        fill->SetImage(filler);
        _counterFill = fill;
    }
}

void StageProgressBar::OnEnable() {
    EventBus::OnStageProgressBarActivityChanged.Subscribe<&StageProgressBar::SetActivity>(this);
    EventBus::OnStageProgressBarFillValueAdded.Subscribe<&StageProgressBar::AddFillValue>(this);
    EventBus::OnStageProgressFillerCounterEnabled.Subscribe<&StageProgressBar::EnableCounter>(this);
    EventBus::OnStageProgressFillerCounterDisabled.Subscribe<&StageProgressBar::DisableCounter>(this);
}

// Each subscription of `OnEnable` needs its counterpart here, or a disabled bar would go on
// reacting.
void StageProgressBar::OnDisable() {
    EventBus::OnStageProgressBarActivityChanged.Unsubscribe<&StageProgressBar::SetActivity>(this);
    EventBus::OnStageProgressBarFillValueAdded.Unsubscribe<&StageProgressBar::AddFillValue>(this);
    EventBus::OnStageProgressFillerCounterEnabled.Unsubscribe<&StageProgressBar::EnableCounter>(this);
    EventBus::OnStageProgressFillerCounterDisabled.Unsubscribe<&StageProgressBar::DisableCounter>(this);
}

void StageProgressBar::SetActivity(bool isActive) {
    engine::Transform* bar = transform();
    engine::Tweens::Kill(bar);
    if (isActive) {
        engine::Sequence::Create()
            .Append(TransformTweens::Scale(bar, 1.1f, 0.5f))
            .Append(TransformTweens::Scale(bar, 1.0f, 0.25f))
            .SetTarget(bar);
    } else {
        engine::Ref<engine::ui::Image> filler = _filler;
        // The fill is emptied only after the bar has shrunk away, so the player does not see it
        // drop.
        TransformTweens::Scale(bar, 0.0f, 0.25f).OnComplete([filler] {
            if (auto* f = filler.get()) f->SetFillAmount(0);
        });
    }
}

// The target is the fill at this moment plus `value`, and a running tween is cut short. If 0.5 is
// added while the fill stands at 0.3, it ends at 0.8, whatever the earlier tween was heading for.
void StageProgressBar::AddFillValue(float value, float duration) {
    engine::ui::Image* filler = _filler.get();
    if (!filler) return;
    engine::Tweens::Kill(filler);
    engine::Ref<engine::ui::Image> ref = filler;
    UiTweens::FillAmount(filler, filler->fillAmount() + value, duration).OnComplete([ref] {
        engine::ui::Image* f = ref.get();
        // Sums of float steps can end just short of 1, so 0.99 counts as full. A full bar stays
        // for 2 s and then drains over 1 s.
        if (!f || f->fillAmount() < 0.99f) return;
        UiTweens::FillAmount(f, 0.0f, 1.0f).SetDelay(2.0f);
    });
}

void StageProgressBar::EnableCounter() {
    engine::CounterFill* fill = _counterFill.get();
    if (!fill) return;
    // The painted tattoo is loaded during the level: take its counters as they are now.
    if (engine::GameObject* source = _counterSource.get()) {
        // Cleared first so that enabling again does not add the same counters twice.
        fill->counters.clear();
        for (auto* counter : source->GetComponentsInChildren<engine::ChangeCounter>(true)) fill->AddCounter(counter);
    }
    if (engine::ui::Image* filler = _filler.get()) engine::Tweens::Kill(filler);
    fill->SetEnabled(true);
}

// Only stops the driver: the fill keeps its last amount until a tween or the hiding of the bar
// changes it.
void StageProgressBar::DisableCounter() {
    if (engine::CounterFill* fill = _counterFill.get()) fill->SetEnabled(false);
}
