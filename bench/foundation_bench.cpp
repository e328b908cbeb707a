// links: game_library_foundation
// Costs of the foundation library, each beside the plain operation it replaces.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/Locale.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/PoolExtensionMethods.h"
#include "game/library/foundation/TheObjectPool.h"

namespace {

using engine::GameObject;
using ZelkoTools::TheObjectPool;

// Builds a root with four children, five objects in all, and leaves it inactive; the baseline then
// switches each copy on itself. PoolObject is added so that one template serves both benchmarks.
GameObject* MakeTemplate() {
    GameObject* t = GameObject::Create("Spark");
    t->AddComponent<ZelkoTools::PoolObject>();
    for (int i = 0; i < 4; ++i) GameObject::Create("Part" + std::to_string(i), t);
    t->SetActive(false);
    return t;
}

// Baseline: what a pool saves, making and destroying the object each time.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::testing::Harness h;
    GameObject* t = MakeTemplate();
    for (auto _ : state) {
        GameObject* go = GameObject::Instantiate(t);
        go->SetActive(true);
        engine::Object::DestroyImmediate(go);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_PoolGetAndPutBack(benchmark::State& state) {
    engine::testing::Harness h;
    GameObject* t = MakeTemplate();
    GameObject* go = GameObject::Create("Pools");
    // Kept inactive until m_pools is filled, so code that runs on activation finds the list
    // complete.
    go->SetActive(false);
    auto* pool = go->AddComponent<TheObjectPool>();
    pool->m_pools = {{"fx", {t}, 8, TheObjectPool::EResizePolicy::LIMIT}};
    go->SetActive(true);
    for (auto _ : state) {
        GameObject* o = TheObjectPool::Get("fx", false);
        // Handing the object back in the same iteration means at most one is out at a time,
        // however long the loop runs.
        ZelkoTools::PoolExtensionMethods::PoolDestroy(o);
    }
}
BENCHMARK(BM_PoolGetAndPutBack);

struct Record {
    std::string name;
    std::vector<int> values;
};
// Must stand in Record's namespace, where the JSON library finds the generated conversions by
// argument-dependent lookup. Reading throws when a key is missing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, values)

// Baseline: a plain JSON value read from the store.
void BM_ReadPlainJson(benchmark::State& state) {
    engine::testing::Harness h;
    // Written once, outside the loop; each iteration pays for fetching the string, parsing it and
    // building the Record.
    engine::PlayerPrefs::SetString("plain", nlohmann::json(Record{"quests", std::vector<int>(64, 7)}).dump());
    for (auto _ : state) {
        auto r = nlohmann::json::parse(engine::PlayerPrefs::GetString("plain")).get<Record>();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadPlainJson);

// Reads back a record with the same 64 values as the plain baseline, so the two times can be
// compared. The empty Record passed in is built in each iteration and timed too.
void BM_ReadEncrypted(benchmark::State& state) {
    engine::testing::Harness h;
    ZelkoTools::Persistence::SaveEncrypted("enc", Record{"quests", std::vector<int>(64, 7)});
    for (auto _ : state) {
        auto r = ZelkoTools::Persistence::GetEncrypted("enc", Record{});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadEncrypted);

// Baseline: a bare map lookup of a sid.
void BM_MapLookup(benchmark::State& state) {
    std::map<std::string, std::string> table;
    for (int i = 0; i < 200; ++i) table["SID_" + std::to_string(i)] = "text " + std::to_string(i);
    // Built once so that its construction is not timed. Among 200 sorted keys find needs about
    // eight comparisons, and it yields an iterator without copying the text.
    const std::string sid = "SID_117";
    for (auto _ : state) benchmark::DoNotOptimize(table.find(sid));
}
BENCHMARK(BM_MapLookup);

void BM_LocaleGetText(benchmark::State& state) {
    engine::testing::Harness h;
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) data.push_back({{"sid", "SID_" + std::to_string(i)}, {"localeString", "text " + std::to_string(i)}});
    // Registered before the Locale is initialised, with the same 200 entries as BM_MapLookup. The
    // frames are stepped before timing starts, so the loop holds lookups alone.
    engine::Resources::RegisterText("Locale_EN", nlohmann::json{{"langCode", "EN"}, {"data", data}}.dump());
    auto* l = GameObject::Create("Locale")->AddComponent<ZelkoTools::Locale>();
    l->Init(nullptr, ZelkoTools::Constants::ELang::EN);
    h.Step(2);
    const std::string sid = "SID_117";
    for (auto _ : state) benchmark::DoNotOptimize(ZelkoTools::Locale::GetText(sid));
    // The registered text is not local to this function, so it is removed at the end.
    engine::Resources::Clear();
}
BENCHMARK(BM_LocaleGetText);

}  // namespace

BENCHMARK_MAIN();
