#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The primary touch (the mouse's left button on the desktop). Window and test harness queue
// pointer events; they are sampled once at the start of each frame, so a press and a release
// that arrive in one frame are both seen. Positions are screen pixels with y growing upward.
class Input {
public:
    static bool GetMouseButtonDown(int button) { return button == 0 && s_down; }
    static bool GetMouseButton(int button) { return button == 0 && s_held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && s_up; }
    static Vector2 mousePosition() { return s_position; }
    static Vector2 mouseDelta() { return s_delta; }
    static int touchCount() { return (s_held || s_down || s_up) ? 1 : 0; }
    static Touch GetTouch(int index);

    // Back button / Escape pressed this frame.
    static bool backPressed() { return s_back; }

    // Event sources.
    static void QueuePress(Vector2 pos);
    static void QueueMove(Vector2 pos);
    static void QueueRelease(Vector2 pos);
    static void QueueBack();
    static void Sample();  // start of frame
    static void Reset();

private:
    enum class Kind : uint8_t { Press, Move, Release, Back };
    struct Event {
        Kind kind;
        Vector2 pos;
    };
    static inline std::vector<Event> s_queue;
    static inline bool s_down = false, s_held = false, s_up = false, s_back = false, s_moved = false;
    static inline Vector2 s_position, s_delta;
};

}  // namespace engine
