#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Makes a tappable widget visibly press: while the finger holds it, its graphics (and those of
// its children) are drawn a little smaller and darker; on release they overshoot and settle
// back; sliding off returns them to rest. The effect lives only in how the widget is drawn (the
// interface renderer reads pressScale/pressTint), so it never fights tweens of the widget's own
// scale or colour. Every Button carries one; other tap targets can be given one. On an object
// with a Selectable it follows the Selectable's interactability.
class PressFeedback : public engine::Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerExitHandler,
                      public IPointerEnterHandler {
public:
    static constexpr float kPressScale = 0.95f;     // drawn size while held
    static constexpr float kPressSeconds = 0.08f;   // to reach it
    static constexpr float kReleaseScale = 1.03f;   // overshoot on release
    static constexpr float kReleaseSeconds = 0.3f;  // whole release: 60 % up, 40 % back
    static constexpr float kExitSeconds = 0.1f;     // back to rest when the finger slides off
    static constexpr float kPressDarken = 0.8f;     // colour factor while held

    PressFeedback() = default;
    PressFeedback(const PressFeedback& o) : engine::Component(o) {}

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

    // Factor the graphics are drawn at, about the widget's centre (1 at rest).
    float pressScale() const { return _scale; }
    // Factor of the graphics' colour (1 at rest).
    float pressTint() const { return 1.0f - (1.0f - kPressDarken) * _held; }
    bool fingerOn() const { return _fingerOn; }

private:
    enum class Phase { Rest, Down, Release, Exit };
    bool Reacts() const;
    void Begin(Phase p);
    Phase _phase = Phase::Rest;
    float _t = 0;     // seconds into the phase
    float _from = 1;  // scale when the phase began
    float _scale = 1;
    float _held = 0;  // 0..1, how far the press tint is in
    float _heldFrom = 0;
    bool _down = false;      // a press began on this widget and is not released
    bool _fingerOn = false;  // ... and the finger is over it
};

}  // namespace engine::ui
