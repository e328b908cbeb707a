// links: engine_core engine_routine
// Frame-loop costs of the engine core, each beside the bare loop it must stay close to.
#include <benchmark/benchmark.h>

#include <atomic>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Wait.h"
#include "engine/testing/Harness.h"

namespace {
// Counts calls to the replaced operator new below. It is process-wide, so a reader takes the
// difference between two loads; atomic because any thread may allocate.
std::atomic<size_t> g_allocations{0};
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken for running out of memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using engine::Routine;

// The baseline: a trivial coroutine that suspends forever, resumed by hand.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Creating the coroutine runs none of its body, so the first count happens in the timed
        // loop.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // Bare has no destructor, so copies made by the vector are harmless and the frame lives until
    // destroy is called on the handle.
    std::coroutine_handle<promise_type> h;
};
// The pointer is copied into the frame, so the int must outlive the last resume. Each resume adds
// one: 1000 coroutines over 3 iterations leave 3000.
Bare BareLoop(int* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

void BM_BareResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    std::vector<Bare> cs;
    for (int i = 0; i < n; ++i) cs.push_back(BareLoop(&counter));
    for (auto _ : state) {
        for (auto& c : cs) c.h.resume();
        benchmark::DoNotOptimize(counter);
    }
    for (auto& c : cs) c.h.destroy();
    // Counts each resume as one item, which makes the rate comparable with BM_RoutineResume at the
    // same n.
    state.SetItemsProcessed(state.iterations() * n);
}

struct Owner : engine::Component {
    int counter = 0;
    Routine EveryFrame() {
        for (;;) {
            ++counter;
            co_await engine::NextFrame();
        }
    }
};

// All n routines belong to one component and bump one counter, as the bare coroutines share one
// int. Advancing the clock before each ResumeFrame is timed as well.
void BM_RoutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::Harness h;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<Owner>();
    for (int i = 0; i < n; ++i) owner->StartCoroutine(owner->EveryFrame());
    engine::Time::Advance(1.0 / 60.0);
    engine::RoutineRunner::ResumeFrame();  // warm up
    // Read after the warm-up frame, so allocations made while creating and first resuming the
    // routines stay out of the count.
    size_t before = g_allocations.load();
    for (auto _ : state) {
        engine::Time::Advance(1.0 / 60.0);
        engine::RoutineRunner::ResumeFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(owner->counter);
    state.SetItemsProcessed(state.iterations() * n);
}

struct Empty : engine::Component {
    void Update() override {}
};

// The baseline: the same components, called through a plain loop of virtual calls.
void BM_VirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::Harness h;
    std::vector<engine::Component*> raw;
    for (int i = 0; i < n; ++i) raw.push_back(engine::GameObject::Create("E")->AddComponent<Empty>());
    for (auto _ : state) {
        for (engine::Component* c : raw) {
            benchmark::DoNotOptimize(c);  // keep the call virtual
            c->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Times the engine's own pass over as many Empty components as BM_VirtualLoop calls through its
// list. The Step beforehand keeps first-frame work out of the timing.
void BM_UpdatePass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::Harness h;
    for (int i = 0; i < n; ++i) engine::GameObject::Create("E")->AddComponent<Empty>();
    h.Step();  // Start runs
    for (auto _ : state) {
        engine::Engine::RunUpdates(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_BareResume)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000);
BENCHMARK(BM_VirtualLoop)->Arg(10000);
BENCHMARK(BM_UpdatePass)->Arg(10000);
BENCHMARK_MAIN();
