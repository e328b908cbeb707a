#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The loading animation of the start-up scene and "TransitionScene": a bar that follows the game
// scene's load (the animator's "Progress" where one drives it, else the preloader's load itself,
// as the installer hands it in)
// under the pulsing logotype.
class LoadingScreen : public engine::Component {
public:
    LoadingScreen() = default;
    LoadingScreen(const LoadingScreen&) = default;

    void OnEnable() override;
    void Update() override;

    float shownProgress() const { return _shown; }

    // Scene settings.
    std::function<float()> _loadProgress;  // 0 .. 1
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ui::Image> _bar;  // horizontally filled
    engine::Ref<engine::ui::RectTransform> _logotype;
    engine::Ref<engine::ui::Text> _label;

private:
    float Progress() const;
    float _shown = 0;
};
