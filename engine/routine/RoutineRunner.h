#pragma once
#include <cstddef>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Resumes the routines whose waits are over, once per frame (after Update) and at the end of
// the frame for end-of-frame waits, from the frame phases it hooks into. A routine's owner stops
// it when deactivated or destroyed. Its state belongs to the engine context. Main thread only.
class RoutineRunner {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static size_t Count();

    static void ResumeFrame();       // the routine phase of the frame
    static void ResumeEndOfFrame();  // end-of-frame waits
    static void Clear();             // destroys every routine (engine shutdown)

private:
    friend struct WaitEndOfFrameAwaiter;
    friend struct Routine::FinalAwaiter;
    friend struct Routine::promise_type;
    friend class Routine;
    // Marks a routine done; its frame is freed once no routine is being resumed.
    static void MarkDone(Routine::State& s);
    static void Stop(Routine::Handle& h);
    static void Sweep();
    static void SetLeaf(Routine::State& s, Routine::Handle leaf);
    static bool InEndOfFrame();
    struct State;
    static State& S();
};

}  // namespace engine
