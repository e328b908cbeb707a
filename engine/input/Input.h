#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineContext.h"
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
// The state belongs to the engine context; it hooks its sampling into the frame's input phase.
class Input {
public:
    static bool GetMouseButtonDown(int button) { return button == 0 && S().down; }
    static bool GetMouseButton(int button) { return button == 0 && S().held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && S().up; }
    static Vector2 mousePosition() { return S().position; }
    static Vector2 mouseDelta() { return S().delta; }
    static int touchCount() {
        const State& s = S();
        return (s.held || s.down || s.up) ? 1 : 0;
    }
    static Touch GetTouch(int index);

    // Back button / Escape pressed this frame.
    static bool backPressed() { return S().back; }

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
    struct State {
        State();
        std::vector<Event> queue;
        bool down = false, held = false, up = false, back = false, moved = false;
        Vector2 position, delta;
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
