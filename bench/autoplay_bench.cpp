// links: app_lib
// How much faster than real time one automatically played level runs headless, with the frame
// loop, tweens, painting and analytics all running: game seconds over wall seconds.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Autoplayer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "game/scenes/GameScenes.h"

namespace {

void BM_OneAutoplayedLevel(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        engine::testing::Harness h;
        game::RegisterGameScenes();
        engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX);
        Autoplayer player({});
        player.Start();
        const auto start = std::chrono::steady_clock::now();
        const double gameStart = engine::Time::realtimeSinceStartup();
        h.RunUntil([&] { return player.done(); }, 700);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine::Time::realtimeSinceStartup() - gameStart;
        if (player.failed() || player.levels().empty()) state.SkipWithError("the level did not end");
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneAutoplayedLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
