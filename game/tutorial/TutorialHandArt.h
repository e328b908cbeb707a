#pragma once
#include <memory>

#include "engine/core/Vector2.h"

namespace engine {
class Sprite;
}

// The tutorial's pointing hand, drawn in code: a light hand with a dark outline, its index finger
// pointing straight up, over a pink cuff. Drawn once a process, shared after.
class TutorialHandArt {
public:
    static constexpr int WIDTH = 128;
    static constexpr int HEIGHT = 160;

    static std::shared_ptr<engine::Sprite> Hand();
    // Where the fingertip is, as a fraction of the picture (x from the left, y from the bottom):
    // the pivot that makes the hand's position the point it touches.
    static engine::Vector2 FingertipPivot();
};
