#include "engine/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Wait.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent && p.state && !p.state->done) {
        RoutineRunner::SetLeaf(*p.state, p.parent);
        p.parent.promise().wait.kind = WaitKind::None;
        return p.parent;
    }
    if (p.state) RoutineRunner::MarkDone(*p.state);
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine ended by an unknown exception");
    }
    if (state) RoutineRunner::MarkDone(*state);
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = _h.promise();
    child.parent = awaiting;
    child.state = awaiting.promise().state;
    if (child.state) RoutineRunner::SetLeaf(*child.state, _h);
    awaiting.promise().wait.kind = WaitKind::Child;
    return _h;
}

bool RoutineHandle::IsRunning() const { return RoutineRunner::IsRunning(*this); }

void WaitEndOfFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::EndOfFrame;
    // Awaited during the end-of-frame pass itself: wait for the next frame's end. Counting the
    // frame to resume at (not the one before) keeps frame 0 from wrapping below zero.
    w.endFrame = RoutineRunner::s_inEndOfFrame ? Time::frameCount() + 1 : Time::frameCount();
}

namespace {

inline bool Ready(const WaitState& w, double now, double real) {
    if (w.kind == WaitKind::NextFrame) [[likely]] return true;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::Seconds: return now + 1e-9 >= w.until;
        case WaitKind::RealSeconds: return real + 1e-9 >= w.until;
        case WaitKind::Predicate: return w.predicate(w.context);
        default: return false;
    }
}

}  // namespace

void RoutineRunner::MarkDone(Routine::State& s) {
    if (s.done) return;
    s.done = true;
    if (s.leaf) s.leaf.promise().wait.kind = WaitKind::Done;
    ++s_done;
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    Routine::Handle root = routine.release();
    Routine::State& s = root.promise().own;
    s.id = s_nextId++;
    s.root = root;
    s.leaf = root;
    s.owner = owner;
    s.slot = static_cast<uint32_t>(s_leaves.size());
    root.promise().state = &s;
    RoutineHandle handle{s.id};
    // Listed before it first runs, so stopping it from inside its first steps finds it.
    s_leaves.push_back(root);
    if (s_startFrame != Time::frameCount()) {
        s_startFrame = Time::frameCount();
        s_startedThisFrame = 0;
    }
    ++s_startedThisFrame;
    ++s_depth;
    root.resume();  // runs at once up to its first wait
    --s_depth;
    if (s_depth == 0) Sweep();
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (handle.id == 0) return;
    for (auto& leaf : s_leaves) {
        Routine::State& s = *leaf.promise().state;
        if (s.id != handle.id) continue;
        MarkDone(s);
        if (s_depth == 0) Sweep();  // nothing runs: free it now
        return;
    }
}

void RoutineRunner::StopAll(const Component* owner) {
    if (!owner) return;
    for (auto& leaf : s_leaves)
        if (leaf.promise().state->owner == owner) MarkDone(*leaf.promise().state);
    if (s_depth == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) {
    if (handle.id == 0) return false;
    for (auto& leaf : s_leaves)
        if (leaf.promise().state->id == handle.id) return !leaf.promise().state->done;
    return false;
}

size_t RoutineRunner::Count() { return s_leaves.size() - s_done; }

void RoutineRunner::ResumeFrame() {
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartup();
    const size_t fresh = s_startFrame == Time::frameCount() ? s_startedThisFrame : 0;
    ++s_depth;
    // Routines started this frame, and those started during the pass, wait for the next one.
    const size_t n = s_leaves.size() - std::min(fresh, s_leaves.size());
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle leaf = s_leaves[i];
        if (Ready(leaf.promise().wait, now, real)) leaf.resume();
    }
    --s_depth;
    if (s_depth == 0) Sweep();
}

void RoutineRunner::ResumeEndOfFrame() {
    const uint64_t frame = Time::frameCount();
    s_inEndOfFrame = true;
    ++s_depth;
    const size_t n = s_leaves.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle leaf = s_leaves[i];
        const WaitState& w = leaf.promise().wait;
        if (w.kind == WaitKind::EndOfFrame && frame >= w.endFrame) leaf.resume();
    }
    --s_depth;
    s_inEndOfFrame = false;
    if (s_depth == 0) Sweep();
}

void RoutineRunner::Sweep() {
    while (s_done > 0) {
        // Freeing frames may stop more routines (their destructors run): loop until settled.
        std::vector<Routine::Handle> dead;
        size_t w = 0;
        for (size_t r = 0; r < s_leaves.size(); ++r) {
            Routine::State& s = *s_leaves[r].promise().state;
            if (s.done) {
                dead.push_back(s.root);
                continue;
            }
            s.slot = static_cast<uint32_t>(w);
            s_leaves[w++] = s_leaves[r];
        }
        s_leaves.resize(w);
        s_done = 0;
        ++s_depth;
        for (auto& h : dead) h.destroy();
        --s_depth;
    }
}

void RoutineRunner::Clear() {
    for (auto& leaf : s_leaves) MarkDone(*leaf.promise().state);
    if (s_depth == 0) Sweep();
}

}  // namespace engine
