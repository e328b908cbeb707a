#include "engine/input/Input.h"

namespace engine {

Touch Input::GetTouch(int /*index*/) {
    Touch t;
    t.position = s_position;
    t.deltaPosition = s_delta;
    if (s_down) t.phase = TouchPhase::Began;
    else if (s_up) t.phase = TouchPhase::Ended;
    else if (s_moved) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

void Input::QueuePress(Vector2 pos) { s_queue.push_back({Kind::Press, pos}); }
void Input::QueueMove(Vector2 pos) { s_queue.push_back({Kind::Move, pos}); }
void Input::QueueRelease(Vector2 pos) { s_queue.push_back({Kind::Release, pos}); }
void Input::QueueBack() { s_queue.push_back({Kind::Back, {}}); }

void Input::Sample() {
    Vector2 before = s_position;
    s_down = s_up = s_back = s_moved = false;
    for (const Event& e : s_queue) {
        switch (e.kind) {
            case Kind::Press:
                if (!s_held) s_down = true;
                s_held = true;
                s_position = e.pos;
                break;
            case Kind::Move:
                s_moved = s_moved || !(e.pos == s_position);
                s_position = e.pos;
                break;
            case Kind::Release:
                if (s_held) s_up = true;
                s_held = false;
                s_position = e.pos;
                break;
            case Kind::Back: s_back = true; break;
        }
    }
    s_queue.clear();
    s_delta = s_position - before;
}

void Input::Reset() {
    s_queue.clear();
    s_down = s_held = s_up = s_back = s_moved = false;
    s_position = s_delta = {};
}

}  // namespace engine
