/*
 * Animates a pressed widget's drawn scale and tint as a small state machine. Pointer events pick
 * the phase through Begin, Update advances it in unscaled time, and a finished release or exit
 * falls back to Rest, where Update does nothing. Two flags tell a finger still held from one that
 * is also over the widget.
 */
#include "engine/ui/PressFeedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Fast start, slow end: 0.5 gives 0.75.
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

bool PressFeedback::Reacts() const {
    const auto* s = gameObject()->GetComponent<Selectable>();
    return !s || s->IsInteractable();
}

void PressFeedback::OnPointerDown(PointerEventData&) {
    if (!Reacts()) return;
    _down = _fingerOn = true;
    Begin(Phase::Down);
}

void PressFeedback::OnPointerUp(PointerEventData&) {
    const bool wasOn = _fingerOn;
    _down = _fingerOn = false;
    // A release off the widget taps nothing: it was already sent back to rest.
    if (wasOn) Begin(Phase::Release);
}

void PressFeedback::OnPointerExit(PointerEventData&) {
    // Also ignores an exit that follows the release, which would cut the overshoot short.
    if (!_fingerOn) return;
    _fingerOn = false;
    Begin(Phase::Exit);
}

void PressFeedback::OnPointerEnter(PointerEventData&) {
    // Back over the widget with the finger still down: the release still taps it.
    if (_down && !_fingerOn) {
        _fingerOn = true;
        Begin(Phase::Down);
    }
}

void PressFeedback::OnDisable() {
    // Reset at once, so a widget disabled mid-press does not come back shrunken.
    _down = _fingerOn = false;
    _phase = Phase::Rest;
    _scale = 1;
    _held = 0;
}

void PressFeedback::Begin(Phase p) {
    _phase = p;
    _t = 0;
    // Starting from the current values lets a phase cut another short without a jump.
    _from = _scale;
    _heldFrom = _held;
}

void PressFeedback::Update() {
    if (_phase == Phase::Rest) return;
    // Unscaled: a widget presses the same while the game is paused or slowed.
    _t += Time::unscaledDeltaTime();
    switch (_phase) {
        case Phase::Down: {
            const float k = OutQuad(std::min(1.0f, _t / kPressSeconds));
            _scale = Lerp(_from, kPressScale, k);
            _held = Lerp(_heldFrom, 1.0f, k);
            break;  // stays down until released
        }
        case Phase::Release: {
            // 0.18 s up and 0.12 s down. At 0.24 s the way down is half through, eased to 0.75,
            // and the scale is 1.0075.
            const float up = kReleaseSeconds * 0.6f, down = kReleaseSeconds - up;
            _held = Lerp(_heldFrom, 0.0f, std::min(1.0f, _t / up));
            if (_t < up) {
                _scale = Lerp(_from, kReleaseScale, OutQuad(_t / up));
            } else {
                _scale = Lerp(kReleaseScale, 1.0f, OutQuad(std::min(1.0f, (_t - up) / down)));
                if (_t >= kReleaseSeconds) _phase = Phase::Rest;
            }
            break;
        }
        case Phase::Exit: {
            const float k = std::min(1.0f, _t / kExitSeconds);
            _scale = Lerp(_from, 1.0f, k);
            _held = Lerp(_heldFrom, 0.0f, k);
            if (k >= 1) _phase = Phase::Rest;
            break;
        }
        case Phase::Rest: break;
    }
    if (_phase == Phase::Rest) {
        _scale = 1;
        _held = 0;
    }
}

}  // namespace engine::ui
