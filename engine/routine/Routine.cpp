#include "engine/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Wait.h"

namespace engine {

// The runner's state in the engine context; made with the first routine, when it hooks the
// runner into the frame phases and the life cycle.
struct RoutineRunner::State {
    // The innermost routine of every started one, in start order: the pass reads nothing else
    // before resuming.
    std::vector<Routine::Handle> leaves;
    size_t done = 0;   // listed routines marked done, not yet freed
    int depth = 0;     // > 0 while routines are being resumed
    uint64_t nextId = 1;
    bool inEndOfFrame = false;
    // Routines started in the current frame sit at the end of the list and wait for the next.
    size_t startedThisFrame = 0;
    uint64_t startFrame = 0;

    State() {
        // First in their phases: routines resume right after Update, end-of-frame waits first
        // at the frame's end.
        Engine::AddHook(FramePhase::Routines, [] { RoutineRunner::ResumeFrame(); }, -1000000);
        Engine::AddHook(FramePhase::EndOfFrame, [] { RoutineRunner::ResumeEndOfFrame(); }, -1000000);
        Engine::AddHook(FramePhase::Shutdown, [] { RoutineRunner::Clear(); }, -1000000);
        Engine::AddStopListener([](const Component* c) { RoutineRunner::StopAll(c); });
    }
    ~State() {
        // Frames still listed when the context goes are freed with it.
        for (auto& leaf : leaves) leaf.promise().state->done = true;
        auto dead = std::move(leaves);
        for (auto& h : dead) h.promise().state->root.destroy();
    }
};

RoutineRunner::State& RoutineRunner::S() { return EngineContext::Current().Get<State>(); }

void RoutineRunner::SetLeaf(Routine::State& s, Routine::Handle leaf) {
    s.leaf = leaf;
    auto& leaves = S().leaves;
    if (s.slot < leaves.size()) leaves[s.slot] = leaf;
}

bool RoutineRunner::InEndOfFrame() { return S().inEndOfFrame; }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Same answer as the engines we stand in for: an inactive object cannot run routines.
    if (!CanRunRoutines()) return {};
    return RoutineRunner::Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { RoutineRunner::Stop(handle); }
void Component::StopAllCoroutines() { RoutineRunner::StopAll(this); }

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
    w.endFrame = RoutineRunner::InEndOfFrame() ? Time::frameCount() + 1 : Time::frameCount();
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
    auto& st = S();
    if (s.done) return;
    s.done = true;
    if (s.leaf) s.leaf.promise().wait.kind = WaitKind::Done;
    ++st.done;
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    auto& st = S();
    if (!routine.valid() || routine.done()) return {};
    Routine::Handle root = routine.release();
    Routine::State& s = root.promise().own;
    s.id = st.nextId++;
    s.root = root;
    s.leaf = root;
    s.owner = owner;
    s.slot = static_cast<uint32_t>(st.leaves.size());
    root.promise().state = &s;
    RoutineHandle handle{s.id};
    // Listed before it first runs, so stopping it from inside its first steps finds it.
    st.leaves.push_back(root);
    if (st.startFrame != Time::frameCount()) {
        st.startFrame = Time::frameCount();
        st.startedThisFrame = 0;
    }
    ++st.startedThisFrame;
    ++st.depth;
    root.resume();  // runs at once up to its first wait
    --st.depth;
    if (st.depth == 0) Sweep();
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    auto& st = S();
    if (handle.id == 0) return;
    for (auto& leaf : st.leaves) {
        Routine::State& s = *leaf.promise().state;
        if (s.id != handle.id) continue;
        MarkDone(s);
        if (st.depth == 0) Sweep();  // nothing runs: free it now
        return;
    }
}

void RoutineRunner::StopAll(const Component* owner) {
    auto& st = S();
    if (!owner) return;
    for (auto& leaf : st.leaves)
        if (leaf.promise().state->owner == owner) MarkDone(*leaf.promise().state);
    if (st.depth == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) {
    auto& st = S();
    if (handle.id == 0) return false;
    for (auto& leaf : st.leaves)
        if (leaf.promise().state->id == handle.id) return !leaf.promise().state->done;
    return false;
}

size_t RoutineRunner::Count() {
    auto& st = S();
    return st.leaves.size() - st.done;
}

void RoutineRunner::ResumeFrame() {
    auto& st = S();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartup();
    const size_t fresh = st.startFrame == Time::frameCount() ? st.startedThisFrame : 0;
    ++st.depth;
    // Routines started this frame, and those started during the pass, wait for the next one.
    const size_t n = st.leaves.size() - std::min(fresh, st.leaves.size());
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle leaf = st.leaves[i];
        if (Ready(leaf.promise().wait, now, real)) leaf.resume();
    }
    --st.depth;
    if (st.depth == 0) Sweep();
}

void RoutineRunner::ResumeEndOfFrame() {
    auto& st = S();
    const uint64_t frame = Time::frameCount();
    st.inEndOfFrame = true;
    ++st.depth;
    const size_t n = st.leaves.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle leaf = st.leaves[i];
        const WaitState& w = leaf.promise().wait;
        if (w.kind == WaitKind::EndOfFrame && frame >= w.endFrame) leaf.resume();
    }
    --st.depth;
    st.inEndOfFrame = false;
    if (st.depth == 0) Sweep();
}

void RoutineRunner::Sweep() {
    auto& st = S();
    while (st.done > 0) {
        // Freeing frames may stop more routines (their destructors run): loop until settled.
        std::vector<Routine::Handle> dead;
        size_t w = 0;
        for (size_t r = 0; r < st.leaves.size(); ++r) {
            Routine::State& s = *st.leaves[r].promise().state;
            if (s.done) {
                dead.push_back(s.root);
                continue;
            }
            s.slot = static_cast<uint32_t>(w);
            st.leaves[w++] = st.leaves[r];
        }
        st.leaves.resize(w);
        st.done = 0;
        ++st.depth;
        for (auto& h : dead) h.destroy();
        --st.depth;
    }
}

void RoutineRunner::Clear() {
    auto& st = S();
    for (auto& leaf : st.leaves) MarkDone(*leaf.promise().state);
    if (st.depth == 0) Sweep();
}

}  // namespace engine
