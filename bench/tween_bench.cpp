// links: engine_tween
// The tween engine's per-frame cost beside a hand-written loop that computes the same eased
// values into the same floats, and the allocations of starting and killing tweens.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"

namespace {
std::atomic<size_t> g_allocations{0};
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;

// The mix of eases the game uses most, repeated over the tweens.
constexpr Ease kMix[] = {Ease::OutQuad, Ease::Linear,    Ease::InOutSine, Ease::OutBack,
                         Ease::InQuad,  Ease::OutCubic,  Ease::InElastic, Ease::OutBounce};
constexpr int kMixCount = sizeof(kMix) / sizeof(kMix[0]);

float DurationOf(size_t i) { return 0.25f + 0.05f * static_cast<float>(i % 17); }

// The baseline: the same endless yoyo tweens as plain arrays.
struct HandLoop {
    std::vector<float> start, change, duration;
    std::vector<double> elapsed;
    std::vector<Ease> ease;
    void Init(const std::vector<float>& targets) {
        size_t n = targets.size();
        start.assign(n, 0);
        change.assign(n, 1);
        duration.resize(n);
        elapsed.assign(n, 0);
        ease.resize(n);
        for (size_t i = 0; i < n; ++i) {
            duration[i] = DurationOf(i);
            ease[i] = kMix[i % kMixCount];
        }
    }
    void Step(std::vector<float>& targets, float dt) {
        const size_t n = targets.size();
        for (size_t i = 0; i < n; ++i) {
            double pos = elapsed[i] += dt;
            double d = duration[i];
            int loop = static_cast<int>(std::floor(pos / d));
            float t = static_cast<float>((pos - loop * d) / d);
            if (loop & 1) t = 1 - t;
            float e = ease[i] == Ease::Linear ? t : EaseCurve::Evaluate(ease[i], t);
            targets[i] = start[i] + change[i] * e;
        }
    }
};

void StartTweens(std::vector<float>& targets) {
    for (size_t i = 0; i < targets.size(); ++i) {
        float* v = &targets[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i))
            .SetEase(kMix[i % kMixCount])
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// The same tweens on the plain floats themselves (no accessors).
void StartTweensDirect(std::vector<float>& targets) {
    for (size_t i = 0; i < targets.size(); ++i)
        Tweens::To(&targets[i], 1.0f, DurationOf(i)).SetEase(kMix[i % kMixCount]).SetLoops(-1, LoopType::Yoyo);
}

// Advancing N tweens for one frame, timed alone; the hand loop over its own copy of the targets
// is timed in the same iteration, and the counters give both and their ratio.
void AdvanceVsHandLoop(benchmark::State& state, void (*start)(std::vector<float>&)) {
    const size_t n = static_cast<size_t>(state.range(0));
    Tweens::KillAll();
    Tweens::Update(0, 0);
    std::vector<float> viaTweens(n, 0), viaHand(n, 0);
    start(viaTweens);
    HandLoop hand;
    hand.Init(viaHand);
    double tweenSeconds = 0, handSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Tweens::Update(kDt, kDt);
        auto t1 = Clock::now();
        hand.Step(viaHand, kDt);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(viaTweens.data());
        benchmark::DoNotOptimize(viaHand.data());
        double a = std::chrono::duration<double>(t1 - t0).count();
        tweenSeconds += a;
        handSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    // Both computed the same values.
    size_t mismatches = 0;
    for (size_t i = 0; i < n; ++i) mismatches += std::fabs(viaTweens[i] - viaHand[i]) > 1e-3f;
    const double frames = static_cast<double>(state.iterations());
    state.counters["tween_us_per_frame"] = tweenSeconds / frames * 1e6;
    state.counters["hand_us_per_frame"] = handSeconds / frames * 1e6;
    state.counters["ratio"] = handSeconds > 0 ? tweenSeconds / handSeconds : 0;
    state.counters["mismatches"] = static_cast<double>(mismatches);
    Tweens::KillAll();
    Tweens::Update(0, 0);
}
void BM_AdvanceVsHandLoop(benchmark::State& state) { AdvanceVsHandLoop(state, StartTweensDirect); }
void BM_AdvanceAccessorsVsHandLoop(benchmark::State& state) { AdvanceVsHandLoop(state, StartTweens); }
BENCHMARK(BM_AdvanceVsHandLoop)->Arg(1000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceAccessorsVsHandLoop)->Arg(1000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Starting 10,000 tweens (accessors, ease, loops, a completion callback) and killing them all.
void BM_StartAndKill10k(benchmark::State& state) {
    constexpr size_t kCount = 10000;
    std::vector<float> targets(kCount, 0);
    int completions = 0;
    auto round = [&] {
        for (size_t i = 0; i < kCount; ++i) {
            float* v = &targets[i];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
                .SetEase(kMix[i % kMixCount])
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete([&completions] { ++completions; });
        }
        Tweens::KillAll();
    };
    round();  // warm-up: the pool grows to its size here
    size_t before = g_allocations.load();
    for (auto _ : state) round();
    const double rounds = static_cast<double>(state.iterations());
    state.counters["allocations_per_round"] = static_cast<double>(g_allocations.load() - before) / rounds;
    state.counters["pool_slots"] = static_cast<double>(Tweens::PoolSize());
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(kCount) * rounds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_StartAndKill10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
