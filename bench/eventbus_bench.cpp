// links: game_core
// Cost of one event-bus raise to 1, 8 and 64 handlers against the same handler bodies called
// through a raw loop of plain function pointers and through a loop of std::function. The
// "allocs" counter is the number of heap allocations per raise (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "game/core/Event.h"

namespace {

std::atomic<long> g_allocations{0};

struct Handler {
    long acc = 0;
    int salt = 0;
    void Handle(int v) { acc += v ^ salt; }
};

// The same body, as a plain function taking the instance.
void HandleFree(void* self, int v) { static_cast<Handler*>(self)->Handle(v); }

std::vector<Handler> MakeHandlers(int n) {
    std::vector<Handler> hs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) hs[static_cast<size_t>(i)].salt = i * 7 + 1;
    return hs;
}

void BM_EventBusRaise(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto hs = MakeHandlers(n);
    Event<int> slot("BenchSlot");
    for (auto& h : hs) slot.Subscribe<&Handler::Handle>(&h);
    int v = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        slot.Raise(++v);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(hs.data());
}

void BM_RawFunctionPointers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto hs = MakeHandlers(n);
    struct Entry {
        void* self;
        void (*fn)(void*, int);
    };
    std::vector<Entry> entries;
    for (auto& h : hs) entries.push_back({&h, &HandleFree});
    benchmark::DoNotOptimize(entries.data());
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (const Entry& e : entries) e.fn(e.self, v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(hs.data());
}

void BM_StdFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto hs = MakeHandlers(n);
    std::vector<std::function<void(int)>> fns;
    for (auto& h : hs) fns.emplace_back([p = &h](int x) { p->Handle(x); });
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (const auto& f : fns) f(v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(hs.data());
}

}  // namespace

// The replaced global allocation functions count allocations; g++ cannot see that the frees
// below pair with the mallocs of operator new and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK(BM_EventBusRaise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_RawFunctionPointers)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_MAIN();
