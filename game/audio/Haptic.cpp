#include "game/audio/Haptic.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

void Haptic::Awake() { _isMuteHaptic = engine::PlayerPrefs::GetInt(HAPTIC_KEY, 0) == 1; }

void Haptic::OnEnable() {
    EventBus::OnHapticStateChanged.Subscribe<&Haptic::ChangeHapticState>(this);
    EventBus::OnSingleHapticCalled.Subscribe<&Haptic::CallSingleHaptic>(this);
    EventBus::OnLoopingHapticEnabled.Subscribe<&Haptic::EnableLoopingHaptic>(this);
    EventBus::OnLoopingHapticDisabled.Subscribe<&Haptic::DisableLoopingHaptic>(this);
}

void Haptic::OnDisable() {
    EventBus::OnHapticStateChanged.Unsubscribe<&Haptic::ChangeHapticState>(this);
    EventBus::OnSingleHapticCalled.Unsubscribe<&Haptic::CallSingleHaptic>(this);
    EventBus::OnLoopingHapticEnabled.Unsubscribe<&Haptic::EnableLoopingHaptic>(this);
    EventBus::OnLoopingHapticDisabled.Unsubscribe<&Haptic::DisableLoopingHaptic>(this);
    _isLoopingHapticEnabled = false;  // the routine stops with the object; pulsing does not outlive it
}

void Haptic::ChangeHapticState() {
    _isMuteHaptic = !_isMuteHaptic;
    engine::PlayerPrefs::SetInt(HAPTIC_KEY, _isMuteHaptic ? 1 : 0);
    _isLoopingHapticEnabled = false;
}

void Haptic::CallSingleHaptic(Type type) {
    if (_isMuteHaptic) return;
    size_t i = size_t(type);
    if (i < _presetType.size()) engine::Haptics::PlayPreset(_presetType[i]);
}

void Haptic::EnableLoopingHaptic() {
    if (_isMuteHaptic) return;
    _isLoopingHapticEnabled = true;
    // One pulsing rhythm at a time: a request while it pulses keeps that rhythm; a request while
    // it is ending starts a new one (the old one ends after its last wait).
    if (!_pulsing.IsRunning() || _pulsingEnding) {
        _pulsingEnding = false;
        _pulsing = StartCoroutine(Pulsing());
    }
}

void Haptic::DisableLoopingHaptic() { _isLoopingHapticEnabled = false; }

engine::Routine Haptic::Pulsing() {
    while (_isLoopingHapticEnabled) {
        engine::Haptics::PlayEmphasis(0.5f, 0.5f);
        co_await engine::Wait(0.4);
    }
    _pulsingEnding = true;
    co_await engine::Wait(0.05);
}
