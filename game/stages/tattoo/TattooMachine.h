#pragma once
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/paint/SphereBrush.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class Tattoo;

// The contour machine: rides a path follower along the tattoo's contour paths one after another
// and draws the line with its sphere brush; slows down at turns and stops at path ends until the
// swipe window's result comes, splutters ink on a failed swipe.
class TattooMachine : public engine::Component {
public:
    TattooMachine() = default;
    TattooMachine(const TattooMachine& o)
        : engine::Component(o), _toolPaintSphere(o._toolPaintSphere), _splatPaintSphere(o._splatPaintSphere),
          _inkDotsParticle(o._inkDotsParticle), _splatInkDotsParticle(o._splatInkDotsParticle),
          _goodTurnParticle(o._goodTurnParticle), _badTurnParticle(o._badTurnParticle), _progress(o._progress),
          _showPosition(o._showPosition), _showRotation(o._showRotation), _approachPosition(o._approachPosition),
          _hidePosition(o._hidePosition), _liftY(o._liftY), _defaultSpeed(o._defaultSpeed),
          _multiplySpeed(o._multiplySpeed), _turningSpeed(o._turningSpeed), _slowSpeed(o._slowSpeed),
          _shakeDuration(o._shakeDuration), _shakeStrenght(o._shakeStrenght), _shakeRandomness(o._shakeRandomness),
          _shakeVibrato(o._shakeVibrato) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Bus handlers.
    void Show();
    void Hide();
    void StartMovement();
    void ChangeMovement(bool isEnable);
    void RotateTriggerDetected();
    void TransitionTriggerDetected();
    void AfterRotateTriggerResult(bool isSwipeSuccessful);
    void AfterTransitionTriggerResult(bool isSwipeSuccessful);
    void ChangeInk(engine::Color colorInk);
    void ChangeToolSize(float radius);
    void ChangeSpeed();

    void SetDefaultSpeed();
    void MoveToStartPoint();
    void MoveToNextPath();

    engine::SplineFollower* follower() const { return _splineFollower.get(); }
    engine::SplinePath* path() const { return _path.get(); }
    bool drawing() const { return _startMove; }
    bool speedBoosted() const { return _isSpeedBoosted; }
    bool waitingForStart() const { return _waitingForStart; }
    int pathsDrawn() const { return _pathsDrawn; }

    // Called once when the contour is done: the last path drawn to its end, or no path left to
    // draw. The tattoo stage binds its contour finish here.
    std::function<void()> onContourFinished;

    // Scene settings.
    engine::Ref<engine::SphereBrush> _toolPaintSphere;
    engine::Ref<engine::SphereBrush> _splatPaintSphere;
    engine::Ref<engine::ParticleSystem> _inkDotsParticle;
    engine::Ref<engine::ParticleSystem> _splatInkDotsParticle;
    engine::Ref<engine::ParticleSystem> _goodTurnParticle;
    engine::Ref<engine::ParticleSystem> _badTurnParticle;
    engine::Ref<engine::ui::Image> _progress;
    engine::Vector3 _showPosition{0.75f, 1.26f, 2.0f};
    engine::Vector3 _showRotation{0, 0, -11.6f};
    engine::Vector3 _approachPosition{0.75f, 1.32f, 1.75f};  // the first stop on the way in
    engine::Vector3 _hidePosition{0.85f, 1.26f, 1.83f};      // where it goes when hidden
    float _liftY = 1.315f;                                    // height of the hop between paths
    float _defaultSpeed = 0.07f;
    float _multiplySpeed = 0.11f;
    float _turningSpeed = 0.05f;
    float _slowSpeed = 0.00175f;
    float _shakeDuration = 0.5f;
    float _shakeStrenght = 20;
    float _shakeRandomness = 50;
    int _shakeVibrato = 20;

private:
    void TakePath(const char* why);
    void EndReached();
    void FinishContour();
    void TweenSpeed(float to, float duration);
    void SetBrushActive(bool on);
    void ShakeModel(bool restoreBrush);
    void Later(float seconds, void (TattooMachine::*fn)());
    engine::Transform* model() const;
    Tattoo* OwnerOfPath() const;
    engine::Quaternion LookAlongPath() const;

    engine::Ref<engine::SplineFollower> _splineFollower;
    engine::Ref<engine::SplinePath> _path;
    engine::Tween _tween;
    engine::Tween _later;
    bool _startMove = false;
    bool _isSpeedBoosted = false;
    bool _waitingForStart = false;
    bool _startRequested = false;
    bool _started = false;
    bool _transitionOpened = false;  // the current path's end window was opened
    bool _finished = false;
    int _pathsDrawn = 0;
};
