#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The short countdown shown before a full-screen ad: the slider fills over 3 s, then the panel
// goes. It stays subscribed while hidden.
class AdsBreakPanel : public engine::Component {
public:
    AdsBreakPanel() = default;
    AdsBreakPanel(const AdsBreakPanel& o)
        : engine::Component(o), m_breakSlider(o.m_breakSlider), m_timeToFillingSlider(o.m_timeToFillingSlider),
          m_countdownText(o.m_countdownText) {}

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void ShowAdsBreakPanel();

    bool counting() const { return _remaining > 0; }

    // Scene settings.
    engine::Ref<engine::ui::Slider> m_breakSlider;
    float m_timeToFillingSlider = 3;
    engine::Ref<engine::ui::Text> m_countdownText;  // whole seconds left

private:
    void ShowSeconds();
    engine::Tween m_sliderTween;
    float _remaining = 0;
    bool _subscribed = false;
};
