// links: app_lib
// How much faster than real time automatically played levels run headless, with the frame loop,
// tweens, painting and analytics all running: game seconds over wall seconds.
//
// One run plays several levels in one engine, as `--autoplay --levels N` does, with the offscreen
// GL surface the headless game takes its photos with (when the machine has one). The first level
// pays for what a run does once (decoding the content, drawing the catalogue); the later ones are
// what a long run is made of. The wall time of every frame is also put down to the part of the
// level it belongs to, told by the game's own log lines.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string_view>
#include <ctime>

#include "app/Autoplayer.h"
#include "app/WindowClient.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kLevels = 4;

// The CPU time of the calling thread: what the game's own work costs, whatever else the machine
// runs at the same time (the GL driver draws the photo on threads of its own: that is wall only).
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The parts of a level, in the order they come.
enum Part { Play, Photo, Results, Switch, kParts };
constexpr std::array<const char*, kParts> kPartNames = {"play", "photo", "results", "switch"};

void BM_AutoplayedLevels(benchmark::State& state) {
    double firstGame = 0, firstWall = 0, laterGame = 0, laterWall = 0, laterCpu = 0;
    std::array<double, kParts> partWall{};
    int colourLayers = 0, laterLevels = 0;
    bool photos = false;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::Harness h;
        WindowClient client;
        WindowClient::Options wo;
        wo.headless = true;
        photos = client.Open(wo);
        game::RegisterGameScenes();
        engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX);
        AutoplayOptions o;
        o.levels = kLevels;
        Autoplayer player(o);
        player.Start();
        int level = 0;  // the level being played, from 1
        Part part = Switch;
        const int listener = engine::Log::AddListener([&](engine::LogLevel, std::string_view m) {
            if (m.starts_with("Autoplay: level ") && m.find(" finished") == std::string_view::npos) ++level, part = Play;
            else if (m == "Autoplay: tapped PhotoCreationButton") part = Photo;
            else if (m.starts_with("Photo written")) part = Results;
            else if (m == "Curtain closes") part = Switch;
            else if (m.starts_with("Colour layer ") && m.find(" opened") != std::string_view::npos) ++colourLayers;
        });
        state.ResumeTiming();
        double levelStartWall = 0, levelStartGame = 0, levelCpu = 0;
        int timed = 0;
        const double give_up = engine::Time::realtimeSinceStartup() + 700.0 * kLevels;
        while (!player.done() && engine::Time::realtimeSinceStartup() < give_up) {
            const int levelBefore = level;
            const Part partBefore = part;
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadSeconds();
            h.Step();
            const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const double dc = ThreadSeconds() - c0;
            if (levelBefore == 0) continue;  // the start-up scene: once a run, before any level
            if (level != timed) {
                // A level begins (its start screen is up): the one before ends here.
                const double game = engine::Time::realtimeSinceStartup();
                if (timed == 1) firstGame += game - levelStartGame, firstWall += levelStartWall;
                else if (timed > 1) laterGame += game - levelStartGame, laterWall += levelStartWall, laterCpu += levelCpu, ++laterLevels;
                timed = level;
                levelStartGame = game;
                levelStartWall = 0;
                levelCpu = 0;
            }
            levelStartWall += dt;
            levelCpu += dc;
            if (levelBefore > 1) partWall[partBefore] += dt;
        }
        // The last level ends when the player is done.
        if (timed > 1)
            laterGame += engine::Time::realtimeSinceStartup() - levelStartGame, laterWall += levelStartWall, laterCpu += levelCpu, ++laterLevels;
        state.PauseTiming();
        engine::Log::RemoveListener(listener);
        if (player.failed() || static_cast<int>(player.levels().size()) < kLevels) {
            state.SkipWithError("the levels did not end");
            break;  // a skipped run takes no more timing calls
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_level_game_s_per_wall_s"] = firstWall > 0 ? firstGame / firstWall : 0;
    state.counters["later_levels_game_s_per_wall_s"] = laterWall > 0 ? laterGame / laterWall : 0;
    state.counters["later_levels_game_s_per_cpu_s"] = laterCpu > 0 ? laterGame / laterCpu : 0;
    state.counters["later_level_game_s"] = laterLevels ? laterGame / laterLevels : 0;
    state.counters["later_level_wall_ms"] = laterLevels ? 1000 * laterWall / laterLevels : 0;
    for (int p = 0; p < kParts; ++p)
        state.counters[std::string("later_level_") + kPartNames[p] + "_ms"] = laterLevels ? 1000 * partWall[p] / laterLevels : 0;
    state.counters["colour_layers_per_level"] = colourLayers / (runs * kLevels);
    state.counters["photos"] = photos ? 1 : 0;
}
BENCHMARK(BM_AutoplayedLevels)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
