#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"

// Physical feedback of a virtual camera: a short shake on a failed swipe (only while this camera
// is the enabled one) and a brief pan-and-roll to the left or right on a successful turn swipe.
// Sits on the virtual camera's object, next to its recomposition and noise stages.
class CameraFeedback : public engine::Component {
public:
    static constexpr float SHAKE_DURATION = 0.35f;
    static constexpr float SHAKE_AMPLITUDE_GAIN = 0.1f;
    static constexpr float SHAKE_STEP = 0.05f;
    // The return to rest takes this many times the outward move.
    static constexpr float RETURN_FACTOR = 3.0f;

    CameraFeedback() = default;
    CameraFeedback(const CameraFeedback&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Shake();
    void TurnLeft();
    void TurnRight();

    engine::Ref<engine::VirtualCamera> _virtualCamera;
    engine::Ref<engine::CameraNoise> _channelPerlin;
    engine::Ref<engine::CameraRecomposer> _recomposer;

    // Scene settings (degrees and seconds).
    int _standartPan = 12;
    int _standartDutch = 0;
    int _targetPan = 26;
    int _targetDutch = 13;
    float _duration = 0.5f;

    float _shakeTime = 0;
    bool _isShaking = false;

private:
    void FindStages();
    // Pan and dutch out to the given values and back to rest.
    void Turn(float pan, float dutch);
    void TweenOutAndBack(float rest, float target, bool pan);
    engine::Routine ShakeNoise();
};
