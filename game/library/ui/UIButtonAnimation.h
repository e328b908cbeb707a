/*
 * Declares a component that scales a transform in answer to pointer down, up and exit events. The
 * public fields are settings, while the private ones hold the resting scale, the press and the
 * running tween. Awake fixes the resting scale, so it has to run before the first press.
 * PointerDown and PointerUp can be overridden to choose other scales, and pass them to the two Run
 * methods.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace ZelkoTools {

// Makes a pressed button shrink a little and, on release, overshoot and settle back. The press
// and release run at full speed whatever the game's time scale; sliding off returns to rest.
class UIButtonAnimation : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerExitHandler {
public:
    static constexpr float kExitDuration = 0.1f;

    UIButtonAnimation() = default;
    // Copies the settings only. The press, the tween and its serial start fresh, so a copy never
    // tracks the original's animation, and its resting scale is set by its own Awake.
    UIButtonAnimation(const UIButtonAnimation& o)
        : engine::Component(o), pressScalePerc(o.pressScalePerc), pressDurationSec(o.pressDurationSec),
          releaseScalePerc(o.releaseScalePerc), releaseDurationSec(o.releaseDurationSec), bSetStartScale(o.bSetStartScale),
          startScale(o.startScale), transformToScale(o.transformToScale), isScaleUp(o.isScaleUp) {}

    // A factor on the resting scale, not an absolute size: a button resting at 2 is pressed to
    // 1.9.
    float pressScalePerc = 0.95f;
    float pressDurationSec = 0.2f;
    float releaseScalePerc = 1.03f;
    // Covers the whole release, with 60% for the overshoot and 40% for settling.
    float releaseDurationSec = 0.3f;
    // When true, Awake takes startScale as the resting scale; otherwise it reads the transform's
    // current one.
    bool bSetStartScale = false;
    engine::Vector3 startScale = engine::Vector3::one();
    // Left empty, it becomes the component's own transform in Awake.
    engine::Ref<engine::Transform> transformToScale;
    bool isScaleUp = true;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    virtual void PointerDown();
    virtual void PointerUp();

    // Affects later animations only, as a running tween keeps its target. Awake overwrites a value
    // set before it.
    void SetStartScale(engine::Vector3 newStartScale) { _startScale = newStartScale; }
    void RunDownAnimation(engine::Vector3 scale);
    void RunUpAnimation(bool isScaleUpParam, engine::Vector3 scale);

    engine::Vector3 StartScaleInUse() const { return _startScale; }
    bool IsDown() const { return _isDown; }
    bool IsTweeningInProgress() const { return _isTweeningInProgress; }

private:
    void StopCurrent();
    void Track(engine::Tween t);

    engine::Vector3 _startScale = engine::Vector3::one();
    engine::Tween _currentTween;
    // True from pointer down until the release, or until a slide-off starts the return.
    bool _isDown = false;
    bool _isTweeningInProgress = false;
    unsigned _serial = 0;  // tells the running animation's end from an earlier one's
};

}  // namespace ZelkoTools
