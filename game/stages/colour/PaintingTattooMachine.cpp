/*
 * Moves the colouring machine and switches its brush in answer to bus events. A start of painting
 * lowers the machine, and the end of that lowering enables the painter and grows the brush; a stop
 * lifts it, shrinks the brush and disables the painter. A layer change asks for a new start
 * position and jumps there. The beating flag, the beat number and the two stored tweens are shared
 * by start and stop, so that a quick release cancels a lowering under way.
 */
#include "game/stages/colour/PaintingTattooMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"

void PaintingTattooMachine::Awake() {
    engine::Transform* t = transform();
    if (t->childCount() > 2) {
        engine::GameObject* b = t->GetChild(2)->gameObject();
        _p3DPaintSphere = b->GetComponent<engine::SphereBrush>();
        _p3DHitNearby = b->GetComponent<engine::ContinuousPainter>();
    }
    if (!_p3DPaintSphere) engine::Log::Warning("Painting machine '{}' has no brush on its child 2; it cannot paint", gameObject()->name());
    // The painter stays off until a lowering has finished; otherwise the machine would paint while
    // still above the skin.
    if (engine::ContinuousPainter* p = _p3DHitNearby.get()) p->SetEnabled(false);
    SetBrushRadius(_idleRadius);
    // Show moves to this stored point without asking again, so whoever answers the query has to be
    // subscribed before this object wakes.
    _startPosition = AskStartPosition();
}

void PaintingTattooMachine::OnEnable() {
    EventBus::OnPaintingTattooMachineShowed.Subscribe<&PaintingTattooMachine::Show>(this);
    EventBus::OnPaintingTattooMachineHided.Subscribe<&PaintingTattooMachine::BeforeHide>(this);
    EventBus::OnPaintingTattooMachineWorked.Subscribe<&PaintingTattooMachine::BeatTattoo>(this);
    EventBus::OnPaintingTattooMachineDidntWorked.Subscribe<&PaintingTattooMachine::BreakBeatTattoo>(this);
    EventBus::OnPaintingTattooMachineToolRadiusIncreased.Subscribe<&PaintingTattooMachine::IncreaseTool>(this);
    EventBus::OnPaintingTattooLayerChanged.Subscribe<&PaintingTattooMachine::MoveToNextColoringLayer>(this);
}

void PaintingTattooMachine::OnDisable() {
    EventBus::OnPaintingTattooMachineShowed.Unsubscribe<&PaintingTattooMachine::Show>(this);
    EventBus::OnPaintingTattooMachineHided.Unsubscribe<&PaintingTattooMachine::BeforeHide>(this);
    EventBus::OnPaintingTattooMachineWorked.Unsubscribe<&PaintingTattooMachine::BeatTattoo>(this);
    EventBus::OnPaintingTattooMachineDidntWorked.Unsubscribe<&PaintingTattooMachine::BreakBeatTattoo>(this);
    EventBus::OnPaintingTattooMachineToolRadiusIncreased.Unsubscribe<&PaintingTattooMachine::IncreaseTool>(this);
    EventBus::OnPaintingTattooLayerChanged.Unsubscribe<&PaintingTattooMachine::MoveToNextColoringLayer>(this);
}

engine::Vector3 PaintingTattooMachine::AskStartPosition() const {
    engine::Vector3 world = EventBus::OnStartPositionGetted.Ask();
    engine::Transform* parent = transform()->parent();
    engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    // The height of the skin point is replaced by the resting height: a point that converts to
    // local (0.6, 0.02, 2.0) becomes (0.6, 1.3, 2.0) with the default settings. Without a parent
    // the world point is used as local.
    local.y = _raisedY;
    return local;
}

void PaintingTattooMachine::SetBrushRadius(float r) {
    if (engine::SphereBrush* b = _p3DPaintSphere.get()) b->SetRadius(r);
}

void PaintingTattooMachine::Show() {
    engine::TransformTweens::LocalMove(transform(), _startPosition, 1.0f);
    engine::TransformTweens::LocalRotate(transform(), _defaultRotation, 1.0f);
}

void PaintingTattooMachine::BeatTattoo() {
    _beating = true;
    // Each start and each stop takes a new number. A press gets 1, its release makes it 2 and the
    // next press 3, so a completion still holding 1 does nothing even though the machine is
    // beating again.
    const int id = ++_beatId;
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::ColorTattooMachine, true);
    EventBus::OnTattooNeedlesMovementChanged.Raise(true);
    engine::Ref<PaintingTattooMachine> self = this;
    _lowerTween.Kill();
    _lowerTween = engine::TransformTweens::LocalMoveY(transform(), _offsetY, 0.5f).OnComplete([self, id] {
        PaintingTattooMachine* m = self.get();
        if (!m || !m->_beating || m->_beatId != id) return;  // painting stopped before the needles reached the skin
        if (engine::ContinuousPainter* p = m->_p3DHitNearby.get()) p->SetEnabled(true);
        if (engine::SphereBrush* b = m->_p3DPaintSphere.get()) {
            // The radius tween outlives this callback, so its getter and setter hold a Ref to the
            // brush and do nothing with a brush that is gone.
            engine::Ref<engine::SphereBrush> brush = b;
            m->_tween.Kill();
            m->_tween = engine::Tweens::To([brush] { return brush ? brush->GetRadius() : 0.0f; },
                                           [brush](float v) { if (brush) brush->SetRadius(v); }, m->_radiusAtbeating, 0.5f)
                            .SetTarget(b);
        }
        EventBus::OnLoopingHapticEnabled.Raise();
    });
}

// One layer end can bring this event twice, directly and through the control's release. A repeat
// just raises the number again and restarts the same short moves towards the resting state.
void PaintingTattooMachine::BreakBeatTattoo() {
    _beating = false;
    ++_beatId;
    EventBus::OnTattooNeedlesMovementChanged.Raise(false);
    _lowerTween.Kill();
    engine::TransformTweens::LocalMoveY(transform(), _raisedY, 0.25f);
    engine::TransformTweens::LocalRotate(transform(), _defaultRotation, 0.25f);
    // The growing tween has to go first, or it would keep writing the radius against the 0.1 s
    // shrink back to the idle size.
    _tween.Kill();
    if (engine::SphereBrush* b = _p3DPaintSphere.get()) {
        engine::Ref<engine::SphereBrush> brush = b;
        _tween = engine::Tweens::To([brush] { return brush ? brush->GetRadius() : 0.0f; },
                                    [brush](float v) { if (brush) brush->SetRadius(v); }, _idleRadius, 0.1f)
                     .SetTarget(b);
    }
    if (engine::ContinuousPainter* p = _p3DHitNearby.get()) p->SetEnabled(false);
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::ColorTattooMachine, false);
    EventBus::OnLoopingHapticDisabled.Raise();
}

// With the default beating radius this gives 1.5 * 0.032 = 0.048.
void PaintingTattooMachine::IncreaseTool() { SetBrushRadius(1.5f * _radiusAtbeating); }

void PaintingTattooMachine::MoveToNextColoringLayer() {
    // The answer depends on the tattoo's current layer, so that index must already have moved on
    // when this event arrives.
    _startPosition = AskStartPosition();
    engine::TransformTweens::LocalJump(transform(), _startPosition, 0.1f, 1, 0.75f).OnComplete([] {
        // The closing of a layer switches the drag area off; it comes back on landing, so that a
        // press on it cannot start painting in mid-jump.
        EventBus::OnCameraSetted.Raise(CameraSelectorType::Painting);
        EventBus::OnToolsMovementAreaActiveChanged.Raise(true);
    });
}

void PaintingTattooMachine::BeforeHide() {
    if (engine::ContinuousPainter* p = _p3DHitNearby.get()) p->SetEnabled(false);
    engine::TransformTweens::LocalMove(transform(), _beforeHidePosition, 0.75f);
    engine::Ref<engine::GameObject> go = gameObject();
    // The second move waits 1.0 s while the first takes 0.75 s, so the two do not overlap. The
    // object goes inactive 1.5 s after the call.
    engine::TransformTweens::LocalMove(transform(), _hidePosition, 0.5f).SetDelay(1.0f).OnComplete([go] {
        if (go) go->SetActive(false);
    });
}
