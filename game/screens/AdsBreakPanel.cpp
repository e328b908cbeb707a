/*
 * Runs a timed countdown on a panel that an event bus call brings up. `ShowAdsBreakPanel` starts
 * the slider tween and sets `_remaining`; `Update` then counts that value down, refreshes the text
 * and hides the panel at zero. `_remaining` alone decides when the countdown ends, the tween being
 * only its picture.
 */
#include "game/screens/AdsBreakPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

void AdsBreakPanel::Awake() {
    // Subscribed here and not on enable, because the panel hides itself two lines below and must
    // still hear the event.
    if (!_subscribed) EventBus::ActivateAdsBreakPanel.Subscribe<&AdsBreakPanel::ShowAdsBreakPanel>(this);
    _subscribed = true;
    gameObject()->SetActive(false);
}

void AdsBreakPanel::OnDestroy() {
    if (_subscribed) EventBus::ActivateAdsBreakPanel.Unsubscribe<&AdsBreakPanel::ShowAdsBreakPanel>(this);
    _subscribed = false;
    m_sliderTween.Kill();
}

void AdsBreakPanel::ShowAdsBreakPanel() {
    gameObject()->SetActive(true);
    m_sliderTween.Kill();
    if (engine::ui::Slider* slider = m_breakSlider.get()) {
        slider->SetValue(0);
        m_sliderTween = engine::ui::UiTweens::Value(slider, 1, m_timeToFillingSlider);
    }
    // `Update` skips a `_remaining` of 0, so a zero or negative duration becomes a tiny positive
    // one and the next update still hides the panel.
    _remaining = m_timeToFillingSlider > 0 ? m_timeToFillingSlider : 0.0001f;
    ShowSeconds();
    engine::Log::Info("Ad break: countdown of {} s", m_timeToFillingSlider);
}

void AdsBreakPanel::Update() {
    if (_remaining <= 0) return;
    _remaining -= engine::Time::deltaTime();
    ShowSeconds();
    if (_remaining > 0) return;
    _remaining = 0;
    m_sliderTween.Complete();  // full when it goes, whatever the frame steps added up to
    gameObject()->SetActive(false);
    engine::Log::Info("Ad break: countdown done");
}

void AdsBreakPanel::ShowSeconds() {
    // Rounds up: 2.98 s left shows 3, 0.02 s shows 1, and 0 appears only at the end.
    if (engine::ui::Text* t = m_countdownText.get())
        t->SetText(std::to_string(static_cast<int>(std::ceil(std::max(_remaining, 0.0f)))));
}

void AdsBreakPanel::OnApplicationPause(bool paused) {
    // The countdown runs on the game clock, as the ad invoker's wait does: both go on together.
    if (paused && _remaining > 0)
        engine::Log::Info("Ad break: app paused with {:.2f} s left; the countdown goes on with the game", _remaining);
}
