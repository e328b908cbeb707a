/*
 * Shows loading progress as a filling bar, with a pulsing logotype and a label whose dots keep
 * moving. `Update` asks `Progress` for the current share each frame and keeps the highest value
 * seen in `_shown`.
 */
#include "game/screens/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"

void LoadingScreen::OnEnable() {
    if (engine::ui::RectTransform* logo = _logotype.get())
        engine::TransformTweens::Scale(logo, 1.06f, 0.6f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

float LoadingScreen::Progress() const {
    if (engine::Animator* a = _animator.get()) {
        const float p = a->GetFloat("Progress");
        // A value of 0 may mean that nothing drives the animator, so it falls through to
        // `_loadProgress`.
        if (p > 0) return p;
    }
    if (_loadProgress) return _loadProgress();
    return 0;
}

void LoadingScreen::Update() {
    // The bar follows the load's progress; it never runs backwards.
    _shown = std::max(_shown, std::clamp(Progress(), 0.0f, 1.0f));
    if (engine::ui::Image* bar = _bar.get()) bar->SetFillAmount(_shown);
    if (engine::ui::Text* label = _label.get()) {
        // Gives 0 to 3 dots, three steps a second: at 0.5 s the product is 1.5, so one dot.
        // Unscaled time keeps them moving when game time is slowed or stopped.
        const int dots = static_cast<int>(std::fmod(engine::Time::unscaledTime() * 3.0f, 4.0f));
        label->SetText("Loading" + std::string(static_cast<size_t>(dots), '.'));
    }
}
