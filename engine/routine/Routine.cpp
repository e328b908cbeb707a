#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Wait.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->leaf = p.parent;
        p.parent.promise().wait.kind = WaitKind::None;
        return p.parent;
    }
    if (p.state) p.state->finished = true;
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
    if (state) state->stopRequested = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = _h.promise();
    child.parent = awaiting;
    child.state = awaiting.promise().state;
    if (child.state) child.state->leaf = _h;
    awaiting.promise().wait.kind = WaitKind::Child;
    return _h;
}

bool RoutineHandle::IsRunning() const { return RoutineRunner::IsRunning(*this); }

void WaitEndOfFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = WaitKind::EndOfFrame;
    // Awaited during the end-of-frame pass itself: wait for the next frame's end.
    w.suspendFrame = RoutineRunner::s_inEndOfFrame ? Time::frameCount() : Time::frameCount() - 1;
}

std::vector<std::unique_ptr<RoutineState>>& RoutineRunner::List() {
    static std::vector<std::unique_ptr<RoutineState>> list;
    return list;
}

namespace {
void DestroyState(RoutineState& s) {
    if (s.root) {
        s.root.destroy();
        s.root = {};
        s.leaf = {};
    }
    s.finished = true;
}
}  // namespace

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = s_nextId++;
    state->root = routine.release();
    state->leaf = state->root;
    state->owner = owner;
    state->hasOwner = owner != nullptr;
    state->root.promise().state = state.get();
    RoutineState& s = *state;
    List().push_back(std::move(state));
    RoutineHandle handle{s.id};
    Resume(s);  // runs at once up to its first wait
    return handle;
}

void RoutineRunner::Resume(RoutineState& s) {
    s.leaf.promise().wait.kind = WaitKind::None;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.finished || s.stopRequested) DestroyState(s);
    if (s_passDepth == 0) Compact();
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& s : List())
        if (s->id == handle.id && !s->finished) {
            if (s->running) s->stopRequested = true;
            else DestroyState(*s);
        }
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& s : List()) {
        if (s->finished || !s->hasOwner) continue;
        Component* o = s->owner.get();
        if (o == owner || o == nullptr) {
            if (s->running) s->stopRequested = true;
            else DestroyState(*s);
        }
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) {
    if (handle.id == 0) return false;
    for (auto& s : List())
        if (s->id == handle.id) return !s->finished && !s->stopRequested;
    return false;
}

size_t RoutineRunner::Count() {
    size_t n = 0;
    for (auto& s : List())
        if (!s->finished) ++n;
    return n;
}

void RoutineRunner::ResumeFrame() {
    auto& list = List();
    const uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartup();
    ++s_passDepth;
    const size_t n = list.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *list[i];
        if (s.finished) continue;
        if (s.hasOwner && !s.owner) {  // owner died without stopping us
            DestroyState(s);
            continue;
        }
        const WaitState& w = s.leaf.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::None: ready = true; break;
            case WaitKind::Seconds: ready = frame > w.suspendFrame && now + 1e-9 >= w.until; break;
            case WaitKind::RealSeconds: ready = frame > w.suspendFrame && real + 1e-9 >= w.until; break;
            case WaitKind::NextFrame: ready = frame > w.suspendFrame; break;
            case WaitKind::Predicate: ready = frame > w.suspendFrame && w.predicate(w.context); break;
            case WaitKind::EndOfFrame:
            case WaitKind::Child: ready = false; break;
        }
        if (ready) Resume(s);
    }
    --s_passDepth;
    Compact();
}

void RoutineRunner::ResumeEndOfFrame() {
    auto& list = List();
    const uint64_t frame = Time::frameCount();
    s_inEndOfFrame = true;
    ++s_passDepth;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *list[i];
        if (s.finished) continue;
        const WaitState& w = s.leaf.promise().wait;
        if (w.kind == WaitKind::EndOfFrame && frame > w.suspendFrame) Resume(s);
    }
    --s_passDepth;
    s_inEndOfFrame = false;
    Compact();
}

void RoutineRunner::Compact() {
    auto& list = List();
    std::erase_if(list, [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

void RoutineRunner::Clear() {
    auto& list = List();
    // Destroying a frame may destroy components' captured state; take the list first.
    auto taken = std::move(list);
    list.clear();
    for (auto& s : taken)
        if (!s->running) DestroyState(*s);
}

}  // namespace engine
