// links: game_library_meta
// Costs of the meta-progression library's hot paths, each beside a bare baseline.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/library/meta/BigNum.h"
#include "game/library/meta/GachaBox.h"
#include "game/library/meta/ItemStore.h"

using namespace ZelkoTools;

namespace {

// Baseline: the random roll alone.
void BM_RandomRoll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Random::RangeInclusive(0, 9999));
}
BENCHMARK(BM_RandomRoll);

// One weighted draw from a 100-entry table (roll, linear scan, amount roll).
void BM_GachaDraw100(benchmark::State& state) {
    BoxData data{"b", {}};
    for (int i = 0; i < 100; ++i) data.rewards.push_back({Item("C", "i" + std::to_string(i), 1, 3), 100});
    GachaBox box(data);
    for (auto _ : state) benchmark::DoNotOptimize(box.GetReward());
}
BENCHMARK(BM_GachaDraw100);

// Baseline: incrementing a counter in a two-level map.
void BM_MapIncrement(benchmark::State& state) {
    std::map<std::string, std::map<std::string, int>> m;
    const std::string type = "COIN", id = "gold";
    for (auto _ : state) benchmark::DoNotOptimize(m[type][id] += 1);
}
BENCHMARK(BM_MapIncrement);

// An item store add with one listener (copy of the item into the event).
void BM_ItemStoreAdd(benchmark::State& state) {
    ItemStore store;
    int seen = 0;
    store.e_onItemChange.Subscribe([&](Item, int d, bool) { seen += d; });
    const Item gold("COIN", "gold", 1, 0);
    for (auto _ : state) store.Add(gold, false);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ItemStoreAdd);

// Baseline: 64-bit scale by a percentage.
void BM_Int64Coef(benchmark::State& state) {
    long long v = 123456789;
    for (auto _ : state) {
        long long r = v * 150 / 100;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Int64Coef);

// A 40-digit amount scaled by a coefficient.
void BM_BigNumApplyCoef(benchmark::State& state) {
    const mpz_class start("1234567890123456789012345678901234567890");
    BigNum n("gold", start);
    for (auto _ : state) {
        n.amount = start;
        n.ApplyCoef(1.5);
        benchmark::DoNotOptimize(n.amount.get_mpz_t());
    }
}
BENCHMARK(BM_BigNumApplyCoef);

}  // namespace

BENCHMARK_MAIN();
