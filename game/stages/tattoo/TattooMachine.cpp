/*
 * Drives the tattoo machine along the contour paths, one after another. Show takes the first path
 * and flies the machine to its start, where StartMovement hands motion to the spline follower;
 * path triggers then come back over the bus as turns, which change the speed, or transitions,
 * which halt the machine until the swipe result leads to MoveToNextPath. The end of the last path,
 * or the lack of a path, leads to FinishContour, which reports once per Show. Speed changes share
 * the _tween handle and delayed steps share _later, so a new one replaces the one before.
 * Callbacks hold a Ref to the machine because they can fire after it is gone.
 */
#include "game/stages/tattoo/TattooMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"
#include "game/stages/tattoo/Tattoo.h"

using engine::Vector3;

// Uses the follower already on the object or adds one, and keeps it still: following begins only
// once drawing starts.
void TattooMachine::Awake() {
    _splineFollower = gameObject()->GetComponent<engine::SplineFollower>();
    if (!_splineFollower) _splineFollower = gameObject()->AddComponent<engine::SplineFollower>();
    engine::SplineFollower* f = _splineFollower.get();
    f->SetFollow(false);
    f->SetFollowSpeed(_defaultSpeed);
    engine::Ref<TattooMachine> self = this;
    f->onEndReached = [self] { if (self) self->EndReached(); };
}

void TattooMachine::OnEnable() {
    EventBus::OnTattooMachineShowed.Subscribe<&TattooMachine::Show>(this);
    EventBus::OnTattooMachineHided.Subscribe<&TattooMachine::Hide>(this);
    EventBus::OnMovementStarted.Subscribe<&TattooMachine::StartMovement>(this);
    EventBus::OnMovementChanged.Subscribe<&TattooMachine::ChangeMovement>(this);
    EventBus::OnRotateTriggerDetected.Subscribe<&TattooMachine::RotateTriggerDetected>(this);
    EventBus::OnTransitionTriggerDetected.Subscribe<&TattooMachine::TransitionTriggerDetected>(this);
    EventBus::OnRotateSwipeEnded.Subscribe<&TattooMachine::AfterRotateTriggerResult>(this);
    EventBus::OnTransitionSwipeEnded.Subscribe<&TattooMachine::AfterTransitionTriggerResult>(this);
    EventBus::OnToolInkChanged.Subscribe<&TattooMachine::ChangeInk>(this);
    EventBus::OnPaintSphereRadiusChanged.Subscribe<&TattooMachine::ChangeToolSize>(this);
    EventBus::OnTattooMachineSpeedIncreased.Subscribe<&TattooMachine::ChangeSpeed>(this);
}

// Besides undoing the subscriptions, stops the speed tween and the pending delayed call, so
// neither acts on a disabled machine.
void TattooMachine::OnDisable() {
    EventBus::OnTattooMachineShowed.Unsubscribe<&TattooMachine::Show>(this);
    EventBus::OnTattooMachineHided.Unsubscribe<&TattooMachine::Hide>(this);
    EventBus::OnMovementStarted.Unsubscribe<&TattooMachine::StartMovement>(this);
    EventBus::OnMovementChanged.Unsubscribe<&TattooMachine::ChangeMovement>(this);
    EventBus::OnRotateTriggerDetected.Unsubscribe<&TattooMachine::RotateTriggerDetected>(this);
    EventBus::OnTransitionTriggerDetected.Unsubscribe<&TattooMachine::TransitionTriggerDetected>(this);
    EventBus::OnRotateSwipeEnded.Unsubscribe<&TattooMachine::AfterRotateTriggerResult>(this);
    EventBus::OnTransitionSwipeEnded.Unsubscribe<&TattooMachine::AfterTransitionTriggerResult>(this);
    EventBus::OnToolInkChanged.Unsubscribe<&TattooMachine::ChangeInk>(this);
    EventBus::OnPaintSphereRadiusChanged.Unsubscribe<&TattooMachine::ChangeToolSize>(this);
    EventBus::OnTattooMachineSpeedIncreased.Unsubscribe<&TattooMachine::ChangeSpeed>(this);
    _tween.Kill();
    _later.Kill();
}

// The bar shows progress along the current path only, so it begins again with each new path. It
// stands still while _startMove is false, as during a transition.
void TattooMachine::Update() {
    if (!_startMove) return;
    engine::ui::Image* progress = _progress.get();
    engine::SplineFollower* f = _splineFollower.get();
    if (progress && f) progress->SetFillAmount(f->percent());
}

engine::Transform* TattooMachine::model() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

Tattoo* TattooMachine::OwnerOfPath() const {
    engine::SplinePath* p = _path.get();
    return p ? p->gameObject()->GetComponentInParent<Tattoo>(true) : nullptr;
}

// Gives the direction of the path's first segment, used to turn the machine before it starts
// drawing. With fewer than two points, or first points closer than about 0.000001 units (the limit
// is on the squared length), there is no usable direction and the current rotation is kept.
engine::Quaternion TattooMachine::LookAlongPath() const {
    engine::SplinePath* p = _path.get();
    if (!p || p->pointCount() < 2) return transform()->localRotation();
    Vector3 along = p->GetPointPosition(1) - p->GetPointPosition(0);
    if (along.sqrMagnitude() < 1e-12f) return transform()->localRotation();
    return engine::Quaternion::LookRotation(along.normalized());
}

// Leaves _path null when no path is left, so callers must check it afterwards. Clearing
// _transitionOpened here makes the flag belong to the path now being taken.
void TattooMachine::TakePath(const char* why) {
    engine::SplineFollower* f = _splineFollower.get();
    _path = nullptr;
    _transitionOpened = false;
    // A path too short to follow is passed over; the next one is asked for.
    for (;;) {
        // Each question uses up one path of the tattoo, so skipping an unusable path can't repeat
        // it, and the loop ends when the answer is empty.
        ContourPath answer = EventBus::OnSplineComputerGetted.Ask();
        engine::GameObject* go = answer.get();
        if (!go) break;
        engine::SplinePath* p = go->GetComponent<engine::SplinePath>();
        if (p && p->valid() && p->length() > 0) {
            _path = p;
            break;
        }
        engine::Log::Warning("TattooMachine: contour path '{}' has fewer than two points; it is skipped", go->name());
    }
    if (f) {
        // Set even when _path is null, so the follower doesn't keep the previous path. Enabling it
        // undoes the disabling in MoveToNextPath and Hide.
        f->SetSpline(_path.get());
        f->SetEnabled(true);
    }
    if (_path) engine::Log::Info("Tattoo machine takes contour path '{}' ({})", _path->gameObject()->name(), why);
}

// Resets the state of any earlier run and keeps the brush off, so that the approach paints
// nothing. The moves are chained: 0.1 seconds to the approach position, 0.5 to the show position,
// then 1 second to the path's start, about 1.6 in all. The rotation runs beside them and switches
// the camera after 0.35 seconds.
void TattooMachine::Show() {
    gameObject()->SetActive(true);
    _finished = false;
    _started = _startRequested = _waitingForStart = false;
    if (engine::SplineFollower* f = _splineFollower.get()) f->SetFollow(false);
    SetBrushActive(false);
    TakePath("first");
    engine::Ref<TattooMachine> self = this;
    engine::Transform* t = transform();
    engine::TransformTweens::LocalMove(t, _approachPosition, 0.1f).SetTarget(this).OnComplete([self] {
        if (!self) return;
        engine::TransformTweens::LocalMove(self->transform(), self->_showPosition, 0.5f)
            .SetEase(engine::Ease::InSine)
            .SetTarget(self.get())
            .OnComplete([self] { if (self) self->MoveToStartPoint(); });
    });
    engine::TransformTweens::LocalRotate(t, _showRotation, 0.35f).SetTarget(this).OnComplete([] {
        EventBus::OnCameraSetted.Raise(CameraSelectorType::Static_Tattoo_Contour);
    });
    engine::Log::Info("Tattoo machine shown");
}

// With no path there is nothing to wait for, so the contour step is ended at once instead of
// leaving the stage stuck.
void TattooMachine::MoveToStartPoint() {
    engine::SplinePath* p = _path.get();
    if (!p) {
        engine::Log::Warning("TattooMachine: the tattoo has no contour path to draw; the contour step ends");
        FinishContour();
        return;
    }
    if (engine::Transform* m = model()) engine::TransformTweens::LocalRotate(m, {-21.4f, -73.45f, -27.2f}, 1.0f).SetTarget(this);
    engine::Ref<TattooMachine> self = this;
    engine::TransformTweens::LocalMove(transform(), p->GetPointPosition(0), 1.0f)
        .SetEase(engine::Ease::InSine)
        .SetTarget(this)
        .OnComplete([self] {
            if (!self) return;
            // The follower is set to the start of the path before movement is allowed, so that it
            // carries on from where the tween put the machine.
            if (engine::SplineFollower* f = self->_splineFollower.get()) f->SetPercent(0);
            self->_waitingForStart = true;
            engine::Log::Info("Tattoo machine at the contour start");
            // Honours a start that was asked for during the flight; _waitingForStart must already
            // be true here, or StartMovement would only note the request again.
            if (self->_startRequested) self->StartMovement();
        });
    engine::TransformTweens::LocalRotateQuaternion(transform(), LookAlongPath(), 1.0f).SetEase(engine::Ease::InSine).SetTarget(this);
}

// The request may come before or after arrival. Early ones are remembered in _startRequested, the
// first one after arrival starts the drawing, and later ones do nothing.
void TattooMachine::StartMovement() {
    if (!_path) {
        engine::Log::Warning("TattooMachine: movement asked for with no contour path; ignored");
        return;
    }
    if (!_waitingForStart) {
        // Asked for while still on the way to the start: it starts on arrival. Once started, a
        // repeated ask changes nothing.
        if (!_started) _startRequested = true;
        return;
    }
    _waitingForStart = false;
    _startRequested = false;
    _started = true;
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Dynamic_Tattoo_Contour);
    engine::Ref<TattooMachine> self = this;
    engine::Transform* m = model();
    // Shared by both ways of starting: it runs at once when there is no model to tilt, otherwise
    // after the 0.15 second tilt, so the needle is in position before paint, sound and haptics
    // begin.
    auto begin = [self] {
        if (!self) return;
        self->ChangeMovement(true);
        EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, true);
        EventBus::OnLoopingHapticEnabled.Raise();
        engine::Log::Info("Tattoo machine drawing");
    };
    if (!m) {
        begin();
        return;
    }
    engine::TransformTweens::LocalRotate(m, {-6.2f, -73.45f, -17.0f}, 0.15f)
        .SetEase(engine::Ease::InSine)
        .SetTarget(this)
        .OnComplete(begin);
}

void TattooMachine::SetBrushActive(bool on) {
    if (engine::SphereBrush* b = _toolPaintSphere.get()) b->gameObject()->SetActive(on);
}

// Switches what goes with drawing as one: the progress bar update, the brush, the needles and the
// ink dots. The follower's speed is not touched, so callers that want the machine to stop must set
// it to 0 themselves.
void TattooMachine::ChangeMovement(bool isEnable) {
    _startMove = isEnable;
    SetBrushActive(isEnable);
    EventBus::OnTattooNeedlesMovementChanged.Raise(isEnable);
    if (engine::ParticleSystem* dots = _inkDotsParticle.get()) {
        if (isEnable) dots->Play();
        else dots->Stop();
    }
    if (engine::SplineFollower* f = _splineFollower.get()) f->SetFollow(true);
}

// Starts from whatever speed the follower has at that moment, so a change in the middle of another
// one doesn't jump. The earlier tween is killed first, or both would write the speed in turn.
void TattooMachine::TweenSpeed(float to, float duration) {
    _tween.Kill();
    engine::SplineFollower* f = _splineFollower.get();
    if (!f) return;
    engine::Ref<engine::SplineFollower> ref = f;
    _tween = engine::Tweens::To([ref] { return ref ? ref->followSpeed() : 0.0f; },
                                [ref](float v) { if (ref) ref->SetFollowSpeed(v); }, to, duration)
                 .SetTarget(this);
}

// Holds one delayed step at a time: a new call cancels the one still waiting, so two quick turns
// lead to one speed restoration, timed from the second.
void TattooMachine::Later(float seconds, void (TattooMachine::*fn)()) {
    _later.Kill();
    engine::Ref<TattooMachine> self = this;
    _later = engine::Tweens::DelayedCall(seconds, [self, fn] { if (self) (self.get()->*fn)(); }).SetTarget(this);
}

void TattooMachine::RotateTriggerDetected() { TweenSpeed(_slowSpeed, 0.15f); }

// Brings the machine to a stand until the swipe result arrives. The speed tween has to be killed
// before the speed is set to 0, or its next step would start the machine again.
void TattooMachine::TransitionTriggerDetected() {
    _transitionOpened = true;
    _tween.Kill();
    // A speed restoration still pending from the last turn must not move the machine on.
    _later.Kill();
    if (engine::SplineFollower* f = _splineFollower.get()) f->SetFollowSpeed(0);
    ChangeMovement(false);
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, false);
    EventBus::OnLoopingHapticDisabled.Raise();
}

// With restoreBrush the brush comes back when the shake ends, or at once if there is no model to
// shake. Without it the brush stays off for the caller to handle.
void TattooMachine::ShakeModel(bool restoreBrush) {
    engine::Transform* m = model();
    if (!m) {
        if (restoreBrush) SetBrushActive(true);
        return;
    }
    engine::Ref<TattooMachine> self = this;
    auto shake = engine::TransformTweens::ShakeRotation(m, _shakeDuration, _shakeStrenght, _shakeVibrato, _shakeRandomness, true)
                     .SetTarget(this);
    if (restoreBrush) shake.OnComplete([self] { if (self) self->SetBrushActive(true); });
}

// A good swipe speeds up to _turningSpeed over 0.2 seconds and then eases back over another 0.2. A
// bad one stops the machine with the brush lifted, makes a splat, and starts to restore the speed
// after 0.5 seconds; the brush returns on its own when the shake is over.
void TattooMachine::AfterRotateTriggerResult(bool isSwipeSuccessful) {
    if (isSwipeSuccessful) {
        if (engine::ParticleSystem* p = _goodTurnParticle.get()) p->Play();
        TweenSpeed(_turningSpeed, 0.2f);
        EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Swing, 1.0f);
        EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
        Later(0.2f, &TattooMachine::SetDefaultSpeed);
        return;
    }
    if (engine::ParticleSystem* p = _badTurnParticle.get()) p->Play();
    // The slowdown started by the turn trigger may still be running and would overwrite the 0 set
    // next.
    _tween.Kill();
    if (engine::SplineFollower* f = _splineFollower.get()) f->SetFollowSpeed(0);
    SetBrushActive(false);
    ShakeModel(true);
    if (engine::ParticleSystem* p = _splatInkDotsParticle.get()) p->Play();
    EventBus::OnInkSplatPainted.Raise();
    EventBus::OnCameraShaked.Raise();
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Bad);
    EventBus::OnSplatAreDrawn.Raise();
    Later(0.5f, &TattooMachine::SetDefaultSpeed);
}

// Both results go on to the next path: a good swipe at once, a bad one after 0.75 seconds of shake
// and splat. The brush isn't restored after the shake because MoveToNextPath turns it on at the
// new start.
void TattooMachine::AfterTransitionTriggerResult(bool isSwipeSuccessful) {
    if (isSwipeSuccessful) {
        if (engine::ParticleSystem* p = _goodTurnParticle.get()) p->Play();
        EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Swing, 1.0f);
        MoveToNextPath();
        EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
        return;
    }
    if (engine::ParticleSystem* p = _badTurnParticle.get()) p->Play();
    if (engine::SplineFollower* f = _splineFollower.get()) f->SetFollowSpeed(0);
    SetBrushActive(false);
    ShakeModel(false);
    if (engine::ParticleSystem* p = _splatInkDotsParticle.get()) p->Play();
    EventBus::OnInkSplatPainted.Raise();
    EventBus::OnCameraShaked.Raise();
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Bad);
    Later(0.75f, &TattooMachine::MoveToNextPath);
}

// The usual speed depends on the boost: after ChangeSpeed, each return from a turn or a transition
// goes to _multiplySpeed instead of _defaultSpeed.
void TattooMachine::SetDefaultSpeed() { TweenSpeed(_isSpeedBoosted ? _multiplySpeed : _defaultSpeed, 0.2f); }

// Lifts the machine, takes the next path, and jumps to its start while turning to face along it.
// Drawing resumes when the 0.75 second turn completes.
void TattooMachine::MoveToNextPath() {
    if (_finished) return;
    engine::SplineFollower* f = _splineFollower.get();
    if (f) {
        // The follower is switched off for the jump so that it doesn't move the machine against
        // the tweens; TakePath enables it again, and ChangeMovement turns following back on.
        f->SetFollow(false);
        f->SetEnabled(false);
    }
    ++_pathsDrawn;
    engine::TransformTweens::LocalMoveY(transform(), _liftY, 0.25f).SetTarget(this);
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, false);
    EventBus::OnLoopingHapticDisabled.Raise();
    TakePath("next");
    engine::SplinePath* p = _path.get();
    if (!p) {
        engine::Log::Warning("TattooMachine: no contour path after a transition; the contour step ends");
        FinishContour();
        return;
    }
    engine::Ref<TattooMachine> self = this;
    engine::TransformTweens::LocalJump(transform(), p->GetPointPosition(0), 0.1f, 1, 0.75f).SetTarget(this).OnComplete([self] {
        if (!self) return;
        if (engine::SplineFollower* fol = self->_splineFollower.get()) fol->SetPercent(0);
    });
    engine::TransformTweens::LocalRotateQuaternion(transform(), LookAlongPath(), 0.75f).SetTarget(this).OnComplete([self] {
        if (!self) return;
        self->SetBrushActive(true);
        // The transition left the speed at 0, so without this the follower would be on but the
        // machine would not move.
        self->SetDefaultSpeed();
        self->ChangeMovement(true);
        EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, true);
        EventBus::OnLoopingHapticEnabled.Raise();
    });
}

// Decides what the end of a path means. On the last path, or when no tattoo owns the path, the
// contour is finished. On an earlier path whose transition is already open nothing happens here,
// as the swipe result moves the machine on.
void TattooMachine::EndReached() {
    if (_finished) return;
    Tattoo* owner = OwnerOfPath();
    if (!owner || owner->IsLastPath(_path.get())) {
        ++_pathsDrawn;
        engine::Log::Info("Tattoo machine reached the end of the last contour path");
        FinishContour();
        return;
    }
    if (!_transitionOpened) {
        // A path that ends without its transition would leave the machine standing for good.
        engine::Log::Warning("TattooMachine: contour path '{}' ends without a transition trigger; the transition window opens here",
                             _path->gameObject()->name());
        owner->InvokePathChangesTattooMachine();
    }
}

// The flag is set before the callback runs, so a callback that leads back here can't report twice.
// It also makes later calls of EndReached and MoveToNextPath return early until Show clears it.
void TattooMachine::FinishContour() {
    if (_finished) return;
    _finished = true;
    engine::Log::Info("Contour finished");
    if (onContourFinished) onContourFinished();
}

// Line brush, splat brush and both particle effects take the same colour, so splats match the ink
// being drawn.
void TattooMachine::ChangeInk(engine::Color colorInk) {
    if (engine::SphereBrush* b = _toolPaintSphere.get()) b->SetColor(colorInk);
    if (engine::SphereBrush* b = _splatPaintSphere.get()) b->SetColor(colorInk);
    if (engine::ParticleSystem* p = _inkDotsParticle.get()) p->startColor = colorInk;
    if (engine::ParticleSystem* p = _splatInkDotsParticle.get()) p->startColor = colorInk;
}

// Eases the brush to the new radius over 0.25 seconds, so the line widens or narrows gradually.
// The radius arrives already scaled to the tattoo's size on the skin.
void TattooMachine::ChangeToolSize(float radius) {
    engine::SphereBrush* b = _toolPaintSphere.get();
    if (!b) return;
    engine::Ref<engine::SphereBrush> ref = b;
    engine::Tweens::To([ref] { return ref ? ref->GetRadius() : 0.0f; }, [ref](float v) { if (ref) ref->SetRadius(v); },
                       radius, 0.25f)
        .SetTarget(this);
}

// Takes effect at once, even in the middle of a speed change, and the flag makes later calls of
// SetDefaultSpeed keep the boosted speed.
void TattooMachine::ChangeSpeed() {
    _isSpeedBoosted = true;
    _tween.Kill();
    if (engine::SplineFollower* f = _splineFollower.get()) f->SetFollowSpeed(_multiplySpeed);
}

void TattooMachine::Hide() {
    if (engine::SplineFollower* f = _splineFollower.get()) {
        f->SetFollow(false);
        f->SetEnabled(false);
    }
    // A pending step could otherwise restore the speed or take another path while the machine is
    // leaving.
    _later.Kill();
    SetBrushActive(false);
    if (engine::ui::Image* progress = _progress.get()) progress->SetFillAmount(0);
    engine::Ref<TattooMachine> self = this;
    engine::Transform* t = transform();
    engine::TransformTweens::LocalMoveY(t, _hidePosition.y, 0.25f).SetTarget(this);
    engine::TransformTweens::LocalMoveX(t, _hidePosition.x, 0.5f).SetTarget(this);
    // X and Z take 0.5 seconds and Y only 0.25, so the machine clears the skin early. The object
    // is switched off on the end of a longer move, when all three axes have had their time.
    engine::TransformTweens::LocalMoveZ(t, _hidePosition.z, 0.5f).SetTarget(this).OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}
