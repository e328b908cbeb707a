#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/paint/ContinuousPainter.h"
#include "engine/paint/SphereBrush.h"
#include "engine/tween/Tween.h"

// The colouring machine: shows itself at the current colour layer's start, lowers its needles
// and paints with its sphere brush while the finger is down, lifts off when it is released, and
// jumps to the next layer's start. Its child 2 is the brush.
class PaintingTattooMachine : public engine::Component {
public:
    PaintingTattooMachine() = default;
    PaintingTattooMachine(const PaintingTattooMachine& o)
        : engine::Component(o), _idleRadius(o._idleRadius), _radiusAtbeating(o._radiusAtbeating), _offsetY(o._offsetY),
          _raisedY(o._raisedY), _beforeHidePosition(o._beforeHidePosition), _hidePosition(o._hidePosition),
          _defaultRotation(o._defaultRotation) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bus handlers.
    void Show();
    void BeforeHide();
    void BeatTattoo();
    void BreakBeatTattoo();
    void IncreaseTool();
    void MoveToNextColoringLayer();

    engine::SphereBrush* brush() const { return _p3DPaintSphere.get(); }
    engine::ContinuousPainter* painter() const { return _p3DHitNearby.get(); }
    bool beating() const { return _beating; }
    engine::Vector3 startPosition() const { return _startPosition; }

    // Scene settings (local to the machine's parent: its Y is the height above the skin).
    float _idleRadius = 0;
    float _radiusAtbeating = 0.032f;
    float _offsetY = 1.224f;  // lowered
    float _raisedY = 1.3f;    // resting
    engine::Vector3 _beforeHidePosition{0.75f, 1.3f, 1.93f};
    engine::Vector3 _hidePosition{0.742f, 1.3f, 1.6f};
    engine::Vector3 _defaultRotation{0, -11.65f, 0};

private:
    // The answer of the start-position query (a world point on the skin), as the machine's
    // resting place above it.
    engine::Vector3 AskStartPosition() const;
    void SetBrushRadius(float r);

    engine::Ref<engine::SphereBrush> _p3DPaintSphere;
    engine::Ref<engine::ContinuousPainter> _p3DHitNearby;
    engine::Tween _tween;
    engine::Tween _lowerTween;
    engine::Vector3 _startPosition;
    bool _beating = false;
    int _beatId = 0;  // tells a lowering's completion whether painting stopped meanwhile
};
