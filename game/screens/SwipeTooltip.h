#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// The swipe detector on a gesture tooltip: while the tooltip is shown it reads one press and
// release of the finger and judges it as a swipe for its purpose and direction. Distances are
// measured on the 1080 x 1920 reference screen, so a swipe is the same share of the screen in any
// window size.
class SwipeTooltip : public engine::Component {
public:
    enum class SwipeDirection : int { Top = 0, Down = 1, Right = 2, Left = 3 };
    enum class Purpose : int { RotateTattooMachine = 0, TransitionTattooMachine = 1, RemoveSketch = 2, RemoveDirt = 3 };

    static constexpr float REFERENCE_WIDTH = 1080.0f, REFERENCE_HEIGHT = 1920.0f;
    // Strict: a swipe of exactly this length does not count.
    static constexpr float LONG_SWIPE = 250.0f;   // lifting the stencil, wiping the dirt
    static constexpr float SHORT_SWIPE = 100.0f;  // the machine's turns and transitions

    SwipeTooltip() = default;
    SwipeTooltip(const SwipeTooltip&) = default;

    void Update() override;
    void OnDisable() override;

    // Judges a release (reference pixels, y upward) against the stored press.
    void SwipeCalculate(engine::Vector2 release);

    // Screen pixels to reference pixels.
    static engine::Vector2 ToReference(engine::Vector2 screen);

    bool pressSeen() const { return _pressSeen; }

    // Scene settings.
    SwipeDirection _swipeDirection = SwipeDirection::Top;
    Purpose _purpose = Purpose::RemoveSketch;

    engine::Vector2 _touchPosition;  // reference pixels

private:
    // A release is judged only against a press seen while this tooltip was shown; otherwise it
    // would be measured from the screen's corner.
    bool _pressSeen = false;
};
