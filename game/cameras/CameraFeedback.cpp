/*
 * Turns three camera events into tweens on the camera's stages. A shake uses one tween as a clock
 * while a coroutine holds the noise gain up; a turn runs separate tweens for pan and dutch, each
 * out and then back to rest. The callbacks reach the component through a Ref and check it, since
 * they run after the handler has returned.
 */
#include "game/cameras/CameraFeedback.h"

#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"

void CameraFeedback::FindStages() {
    // Fills only empty references, so those set in the scene are kept; the handlers repeat the
    // search, which finds a stage added after Awake.
    if (!_virtualCamera) _virtualCamera = GetComponent<engine::VirtualCamera>();
    if (!_channelPerlin) _channelPerlin = GetComponent<engine::CameraNoise>();
    if (!_recomposer) _recomposer = GetComponent<engine::CameraRecomposer>();
}

void CameraFeedback::Awake() { FindStages(); }

void CameraFeedback::OnEnable() {
    EventBus::OnCameraShaked.Subscribe<&CameraFeedback::Shake>(this);
    EventBus::OnCameraLeftTurned.Subscribe<&CameraFeedback::TurnLeft>(this);
    EventBus::OnCameraRightTurned.Subscribe<&CameraFeedback::TurnRight>(this);
}

void CameraFeedback::OnDisable() {
    EventBus::OnCameraShaked.Unsubscribe<&CameraFeedback::Shake>(this);
    EventBus::OnCameraLeftTurned.Unsubscribe<&CameraFeedback::TurnLeft>(this);
    EventBus::OnCameraRightTurned.Unsubscribe<&CameraFeedback::TurnRight>(this);
}

void CameraFeedback::Shake() {
    FindStages();
    engine::VirtualCamera* camera = _virtualCamera.get();
    if (!camera || !camera->isActiveAndEnabled()) return;
    // Within this class the value only keeps time: it runs from 1 to 0 in 0.35 s, and the
    // completion then drops the flag and the gain.
    _shakeTime = 1;
    _isShaking = true;
    engine::Ref<CameraFeedback> self(this);
    engine::Tweens::To([self] { return self ? self->_shakeTime : 0.0f; },
                       [self](float v) {
                           if (CameraFeedback* f = self.get()) f->_shakeTime = v;
                       },
                       0.0f, SHAKE_DURATION)
        .SetTarget(this)
        .OnComplete([self] {
            CameraFeedback* f = self.get();
            if (!f) return;
            f->_isShaking = false;
            if (engine::CameraNoise* noise = f->_channelPerlin.get()) noise->amplitudeGain = 0;
        });
    StartCoroutine(ShakeNoise());
}

// Tests the flag again after each wait, so a step that comes after the completion does not raise
// the gain again.
engine::Routine CameraFeedback::ShakeNoise() {
    while (_isShaking) {
        if (engine::CameraNoise* noise = _channelPerlin.get()) noise->amplitudeGain = SHAKE_AMPLITUDE_GAIN;
        co_await engine::Wait(SHAKE_STEP);
    }
}

// With the default settings pan goes from 12 to -26 and dutch from 0 to 13; a right turn goes to
// 26 and -13.
void CameraFeedback::TurnLeft() { Turn(-static_cast<float>(_targetPan), static_cast<float>(_targetDutch)); }

void CameraFeedback::TurnRight() { Turn(static_cast<float>(_targetPan), -static_cast<float>(_targetDutch)); }

void CameraFeedback::Turn(float pan, float dutch) {
    FindStages();
    TweenOutAndBack(static_cast<float>(_standartPan), pan, true);
    TweenOutAndBack(static_cast<float>(_standartDutch), dutch, false);
}

void CameraFeedback::TweenOutAndBack(float rest, float target, bool pan) {
    // Each step writes straight into the recomposition stage: a later turn's step wins.
    engine::Ref<engine::CameraRecomposer> recomposer = _recomposer;
    auto write = [recomposer, pan](float v) {
        if (engine::CameraRecomposer* r = recomposer.get()) (pan ? r->pan : r->dutch) = v;
    };
    engine::Ref<CameraFeedback> self(this);
    const float back = _duration * RETURN_FACTOR;
    // By default 0.5 s out and 1.5 s back. The move starts from the rest value, not from the
    // current one, and the return is started only if the component still exists.
    engine::Tweens::To([rest] { return rest; }, write, target, _duration)
        .SetTarget(this)
        .OnComplete([self, write, rest, target, back] {
            CameraFeedback* f = self.get();
            if (!f) return;
            engine::Tweens::To([target] { return target; }, write, rest, back).SetTarget(f);
        });
}
