#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle root;
    Routine::Handle leaf;      // innermost routine, the one whose wait is checked
    Ref<Component> owner;
    bool hasOwner = false;
    bool running = false;      // inside resume(): destruction must wait until it suspends
    bool finished = false;
    bool stopRequested = false;
};

// Resumes the routines whose waits are over, once per frame (after Update) and at the end of
// the frame for end-of-frame waits. Main thread only.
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
    static void Resume(RoutineState& s);
    static void Compact();
    static std::vector<std::unique_ptr<RoutineState>>& List();
    static inline uint64_t s_nextId = 1;
    static inline bool s_inEndOfFrame = false;
    static inline int s_passDepth = 0;
    friend struct WaitEndOfFrameAwaiter;
};

}  // namespace engine
