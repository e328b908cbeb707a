#pragma once
#include <cstddef>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Resumes the routines whose waits are over, once per frame (after Update) and at the end of
// the frame for end-of-frame waits. A routine's owner stops it when deactivated or destroyed.
// Main thread only.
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
    static void SetLeaf(Routine::State& s, Routine::Handle leaf) {
        s.leaf = leaf;
        if (s.slot < s_leaves.size()) s_leaves[s.slot] = leaf;
    }
    // The innermost routine of every started one, in start order: the pass reads nothing else
    // before resuming.
    static inline std::vector<Routine::Handle> s_leaves;
    static inline size_t s_done = 0;   // listed routines marked done, not yet freed
    static inline int s_depth = 0;     // > 0 while routines are being resumed
    static inline uint64_t s_nextId = 1;
    static inline bool s_inEndOfFrame = false;
    // Routines started in the current frame sit at the end of the list and wait for the next.
    static inline size_t s_startedThisFrame = 0;
    static inline uint64_t s_startFrame = 0;
};

}  // namespace engine
