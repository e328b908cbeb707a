/*
 * Turns queued pointer events into one touch state that holds still for a whole frame. The Queue
 * calls only append; Sample, hooked to run first in the input phase, replays the events in order
 * and empties the queue. Down, up, back and moved last one frame, while held and position carry
 * over to the next.
 */
#include "engine/input/Input.h"

#include <climits>

#include "engine/core/Engine.h"

namespace engine {

// Sampled first in the frame, before anything reads the finger.
Input::State::State() { Engine::AddHook(FramePhase::Input, [] { Input::Sample(); }, INT_MIN); }

Touch Input::GetTouch(int /*index*/) {
    const State& st = S();
    Touch t;
    t.position = st.position;
    t.deltaPosition = st.delta;
    // Order matters: a tap that starts and ends within one frame sets both down and up, and is
    // reported as Began.
    if (st.down) t.phase = TouchPhase::Began;
    else if (st.up) t.phase = TouchPhase::Ended;
    else if (st.moved) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

void Input::QueuePress(Vector2 pos) { S().queue.push_back({Kind::Press, pos}); }
void Input::QueueMove(Vector2 pos) { S().queue.push_back({Kind::Move, pos}); }
void Input::QueueRelease(Vector2 pos) { S().queue.push_back({Kind::Release, pos}); }
void Input::QueueBack() { S().queue.push_back({Kind::Back, {}}); }

void Input::Sample() {
    State& st = S();
    Vector2 before = st.position;
    st.down = st.up = st.back = st.moved = false;
    for (const Event& e : st.queue) {
        switch (e.kind) {
            case Kind::Press:
                // Only a press that finds the finger lifted counts as a new one; a repeated press
                // just moves the position.
                if (!st.held) st.down = true;
                st.held = true;
                st.position = e.pos;
                break;
            case Kind::Move:
                st.moved = st.moved || !(e.pos == st.position);
                st.position = e.pos;
                break;
            case Kind::Release:
                if (st.held) st.up = true;
                st.held = false;
                st.position = e.pos;
                break;
            case Kind::Back: st.back = true; break;
        }
    }
    st.queue.clear();
    // Net travel over the frame: a move away and back leaves moved set with a delta of zero.
    st.delta = st.position - before;
}

void Input::Reset() {
    State& st = S();
    st.queue.clear();
    st.down = st.held = st.up = st.back = st.moved = false;
    st.position = st.delta = {};
}

}  // namespace engine
