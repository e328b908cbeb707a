/*
 * Animates a full-screen image and a logotype between covered and open, on states sent over the
 * event bus. `ChangeState` first stops whatever still moves on both, then starts the tweens of the
 * new state. Showing activates both objects before the tweens start, while hiding deactivates them
 * only after the image has emptied.
 */
#include "game/screens/CurtainController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

void CurtainController::OnEnable() {
    EventBus::OnCurtainStateSetted.Subscribe<&CurtainController::ChangeState>(this);
}

void CurtainController::OnDisable() {
    EventBus::OnCurtainStateSetted.Unsubscribe<&CurtainController::ChangeState>(this);
}

void CurtainController::ChangeState(State state) {
    using engine::TransformTweens;
    engine::ui::Image* background = _background.get();
    engine::ui::RectTransform* logotype = _logotype.get();
    // `Wait` returns before the kills below, so it leaves a running animation untouched.
    if (!background || !logotype || state == State::Wait) return;
    // A new state replaces the one still moving, so a late "deactivate" cannot undo a show.
    engine::Tweens::Kill(background);
    engine::Tweens::Kill(logotype);
    if (state == State::Show) {
        engine::Log::Info("Curtain closes");
        background->gameObject()->SetActive(true);
        logotype->gameObject()->SetActive(true);
        engine::ui::UiTweens::FillAmount(background, 1, 0.5f);
        // The sequence is given the logotype as its target so that `Tweens::Kill(logotype)` can
        // stop it at the next state change.
        engine::Sequence::Create()
            .Append(TransformTweens::Scale(logotype, 1.2f, 0.5f))
            .Append(TransformTweens::Scale(logotype, 1.0f, 0.5f))
            .SetTarget(logotype);
        return;
    }
    engine::Log::Info("Curtain opens");
    engine::Sequence::Create()
        .Append(TransformTweens::Scale(logotype, 1.2f, 0.5f))
        .Append(TransformTweens::Scale(logotype, 0.0f, 0.25f))
        .SetTarget(logotype);
    engine::Ref<engine::ui::Image> b = background;
    engine::Ref<engine::ui::RectTransform> l = logotype;
    // The image starts to empty after 0.5 s and is done at 1.0 s; the logotype has shrunk to 0 by
    // 0.75 s, so neither is switched off while still visible. The references are checked again
    // because the objects may be gone by then.
    engine::ui::UiTweens::FillAmount(background, 0, 0.5f).SetDelay(0.5f).OnComplete([b, l] {
        if (engine::ui::Image* image = b.get()) image->gameObject()->SetActive(false);
        if (engine::ui::RectTransform* rt = l.get()) rt->gameObject()->SetActive(false);
    });
}
