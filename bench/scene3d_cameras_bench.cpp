// links: engine_scene3d
// The camera brain with the game's fifteen virtual cameras (recomposition and noise on each)
// beside the same brain with a single camera: choosing the live one must stay cheap.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraBrain.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/testing/Harness.h"

namespace {

void BrainStep(benchmark::State& state) {
    engine::testing::Harness h;
    auto* main = engine::GameObject::Create("Main Camera");
    main->AddComponent<engine::Camera>();
    auto* brain = main->AddComponent<engine::CameraBrain>();
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = engine::GameObject::Create("VCam" + std::to_string(i));
        go->transform()->SetPosition({static_cast<float>(i), 1, -3});
        auto* v = go->AddComponent<engine::VirtualCamera>();
        v->priority = i % 3;
        go->AddComponent<engine::CameraRecomposer>()->tilt = 5;
        go->AddComponent<engine::CameraNoise>()->amplitudeGain = 0.1f;
    }
    for (auto _ : state) brain->ManualUpdate(1.0f / 60.0f);
}
BENCHMARK(BrainStep)->Arg(1)->Arg(15);

}  // namespace

BENCHMARK_MAIN();
