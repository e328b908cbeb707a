// links: engine_render engine_scene3d engine_ui engine_platform game_scenes
// Frame costs of the renderer on this machine's GL (llvmpipe), each beside a bare baseline.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GLDevice.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"

using namespace engine;

namespace {

// Times whole frames, first frames and texture uploads, with bare GL versions of the same work
// beside them. Device opens a headless GL device of the requested size, and a benchmark that gets
// null from it skips with an error. The stage benchmarks fill a scene through Part and Rect, while
// the game benchmark loads the real scenes and waits for log lines to know which screen is up. The
// frame loops step the harness, render, swap and then call glFinish, so that finished work is
// timed and not merely queued commands. Where a harness, device and RenderSystem are used
// together, they are declared in that order and so destroyed in reverse.
std::unique_ptr<GLDevice> Device(int w, int h) {
    GLDevice::Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    return GLDevice::Create(o);
}

// Every call makes its own material, so two parts never share one even when their colours match.
// Meshes may be shared: the caller can pass the same pointer again. The position is local,
// relative to parent when one is given.
void Part(const char* name, std::shared_ptr<Mesh> mesh, Vector3 pos, Vector3 scale, Color c, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(pos);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshFilter>(std::move(mesh));
    auto m = std::make_shared<Material>();
    m->SetColor(c);
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
}

// Returns the transform so that the caller can go on to its game object and add the image or text
// to it.
ui::RectTransform* Rect(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<ui::RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// What the tattoo stage shows: a room, a seated figure, the outline on the skin, the machine,
// the ink bar and the counters.
void BuildTattooStage() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 1.2f, -3});
    GameObject* light = GameObject::Create("Sun");
    light->AddComponent<Light>();
    light->transform()->SetEulerAngles({50, -30, 0});
    Part("Floor", Mesh::Box(), {0, -0.05f, 0}, {8, 0.1f, 8}, {0.55f, 0.45f, 0.4f});
    Part("Wall", Mesh::Box(), {0, 2, 3}, {8, 4, 0.1f}, {0.8f, 0.75f, 0.7f});
    Part("Table", Mesh::Box(), {0, 0.4f, 0.5f}, {1.5f, 0.8f, 0.8f}, {0.3f, 0.25f, 0.2f});
    GameObject* visitor = GameObject::Create("Visitor");
    // The capsule is one mesh used by all four limbs.
    auto capsule = Mesh::Capsule(0.15f, 0.8f), sphere = Mesh::Sphere(0.18f);
    Part("Torso", Mesh::Capsule(0.3f, 1.0f), {0, 1.1f, 0.5f}, Vector3::one(), {0.9f, 0.7f, 0.6f}, visitor);
    Part("Head", sphere, {0, 1.85f, 0.5f}, {1.2f, 1.3f, 1.2f}, {0.9f, 0.7f, 0.6f}, visitor);
    // The sign mirrors a limb across the body: arms at x = -0.45 and 0.45, legs at -0.15 and 0.15.
    for (float s : {-1.0f, 1.0f}) {
        Part("Arm", capsule, {0.45f * s, 1.2f, 0.5f}, Vector3::one(), {0.9f, 0.7f, 0.6f}, visitor);
        Part("Leg", capsule, {0.15f * s, 0.4f, 0.4f}, Vector3::one(), {0.2f, 0.2f, 0.5f}, visitor);
    }
    // The skin, outline and machine sit at z = 0.15, 0.1 and 0.05, each a little nearer to the
    // camera at z = -3.
    Part("Skin", Mesh::SkinPatch(0.6f, 0.6f, 0.5f), {0, 1.2f, 0.15f}, Vector3::one(), {0.95f, 0.75f, 0.65f});
    auto outline = Texture2D::Create(512, 512, Color::clear(), "Outline");
    for (int i = 0; i < 512; ++i) outline->SetPixel(i, 256, Color::black());
    GameObject* o = GameObject::Create("Outline");
    o->transform()->SetPosition({0, 1.2f, 0.1f});
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(outline);
    Part("Machine", Mesh::Capsule(0.04f, 0.3f), {0.1f, 1.3f, 0.05f}, Vector3::one(), {0.2f, 0.2f, 0.2f});

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    for (int i = 0; i < 10; ++i) {
        // Ten swatches centred from x = -450 to 450; at 90 wide and 100 apart they leave gaps of
        // 10. The colour runs from blue at i = 0 towards red at i = 9.
        auto* rt = Rect(canvas, "Ink", {-450.0f + i * 100.0f, -850}, {90, 90});
        rt->gameObject()->AddComponent<ui::Image>()->SetColor(Color(i / 10.0f, 0.3f, 1 - i / 10.0f));
    }
    Rect(canvas, "Money", {300, 850}, {400, 100})->gameObject()->AddComponent<ui::Text>()->SetText("$ 1 250");
    Rect(canvas, "Stage", {-300, 850}, {400, 100})->gameObject()->AddComponent<ui::Text>()->SetText("2 / 3");
    auto* bar = Rect(canvas, "Progress", {0, 700}, {800, 40})->gameObject()->AddComponent<ui::Image>();
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.6f);
}

// The least a frame can cost at this size: clear, swap and wait. The difference from the stage
// frame is what the engine and scene add.
void BM_ClearAndSwap(benchmark::State& state) {
    auto dev = Device(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!dev) return state.SkipWithError("no GL");
    for (auto _ : state) {
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        dev->Swap();
        // GL calls may return before the work is done, so without this the loop would time little
        // more than queuing.
        glFinish();
    }
}

void BM_TattooStageFrame(benchmark::State& state) {
    engine::testing::Harness h;
    auto dev = Device(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!dev) return state.SkipWithError("no GL");
    RenderSystem rs(*dev);
    BuildTattooStage();
    // One step runs before timing starts, but no render does, so any one-time work in the first
    // RenderFrame falls into the first sample.
    h.Step();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        h.Step();
        rs.RenderFrame();
        dev->Swap();
        glFinish();
        // The clock is read after glFinish, so the sample includes the drawing itself.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // Indexing needs at least one sample. With 200 sorted samples the median is at index 100 and
    // the p99 at 198, so a single slowest frame, at 199, does not set either figure.
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    state.counters["draw_calls"] = rs.drawCalls();
}

// Frame times of the game itself: the salon and the visitor on the start screen, then the
// visitor framed for the area choice after a tap on start. Beside the percentiles: step_ms, the
// game's update; submit_ms, handing the frame to GL (on llvmpipe the vertex work and binning run
// here, on this thread); the rest of a frame is the rasteriser threads' pixel fill; triangles, the
// mesh triangles of the last frame (coarser levels where the figure is small on screen).
void BM_GameFrame(benchmark::State& state) {
    engine::testing::Harness h;
    auto dev = Device(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!dev) return state.SkipWithError("no GL");
    RenderSystem rs(*dev);
    // Scenes have to be registered before one can be loaded by index.
    game::RegisterGameScenes();
    SceneManager::LoadScene(0);
    // The log text is the signal that the screen is up, so rewording that message in the game
    // makes this benchmark skip.
    if (!h.RunUntil([&] { return h.LogContains("Start screen shown"); }, 60)) return state.SkipWithError("no start screen");
    // Two more seconds pass untimed, so the samples do not begin with the screen's first frames.
    h.RunSeconds(2);
    if (state.range(2) == 1) {
        GameObject* start = GameObject::Find("StartButton");
        // A missing button or a refused tap ends the run, since carrying on would report the start
        // screen as the area choice.
        if (!start || !ui::EventSystem::Tap(start->GetComponent<ui::RectTransform>()))
            return state.SkipWithError("start button not tappable");
        if (!h.RunUntil([&] { return h.LogContains("Stage 0 started"); }, 30)) return state.SkipWithError("no area selection");
        h.RunSeconds(2);
    }
    std::vector<double> ms;
    double stepMs = 0, submitMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        h.Step();
        auto t1 = std::chrono::steady_clock::now();
        rs.RenderFrame();
        auto t2 = std::chrono::steady_clock::now();
        // Swap and glFinish fall after t2, so their time appears in the frame total but in neither
        // step_ms nor submit_ms.
        dev->Swap();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        submitMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        // These two are means over all frames, while the figures above are percentiles, so they
        // need not add up to the median.
        state.counters["step_ms"] = stepMs / ms.size();
        state.counters["submit_ms"] = submitMs / ms.size();
    }
    state.counters["draw_calls"] = rs.drawCalls();
    state.counters["triangles"] = static_cast<double>(rs.trianglesLastFrame());
}

// The device is created and destroyed inside the loop, so context setup and teardown are part of
// the time. This is the baseline for BM_GameFirstFrame.
void BM_BareFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto dev = Device(540, 960);
        if (!dev) return state.SkipWithError("no GL");
        glClear(GL_COLOR_BUFFER_BIT);
        dev->Swap();
        glFinish();
    }
}

// Everything is rebuilt in each iteration, so nothing cached by an earlier RenderSystem carries
// over. Subtracting BM_BareFirstFrame leaves the cost of the harness, the scene and its first
// render.
void BM_GameFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::testing::Harness h;
        auto dev = Device(540, 960);
        if (!dev) return state.SkipWithError("no GL");
        RenderSystem rs(*dev);
        BuildTattooStage();
        h.Step();
        rs.RenderFrame();
        dev->Swap();
        glFinish();
    }
}

void BM_RawSubImageUpload(benchmark::State& state) {
    auto dev = Device(64, 64);
    if (!dev) return state.SkipWithError("no GL");
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Null data only allocates the 2048 x 2048 storage; this happens once, outside the timing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2048, 2048, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // 96 x 96 pixels of 4 bytes, 36,864 in all, the same amount BM_PaintedRectUpload expects to
    // send.
    std::vector<uint8_t> bytes(96 * 96 * 4, 128);
    for (auto _ : state) {
        glBindTexture(GL_TEXTURE_2D, id);
        // Lets rows start at any byte. The rows here are 384 bytes, already a multiple of the
        // default alignment of 4, so the data is read the same either way.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 100, 100, 96, 96, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glFinish();
    }
    glDeleteTextures(1, &id);
}

void BM_PaintedRectUpload(benchmark::State& state) {
    auto dev = Device(64, 64);
    if (!dev) return state.SkipWithError("no GL");
    GpuTextures cache;
    auto tex = std::make_shared<Texture2D>(2048, 2048, "paint");
    // The first Get takes place before the loop, so the initial upload of the whole texture is not
    // timed.
    cache.Get(tex);
    for (auto _ : state) {
        // The pixels do not change; marking the rectangle is enough to have it sent again.
        tex->MarkDirty({100, 100, 96, 96});
        // Starts a new frame in the cache before the Get, so that the byte count checked below
        // belongs to this iteration.
        cache.BeginFrame();
        cache.Get(tex);
        glFinish();
        // The count must match exactly: 36,864 bytes for the rectangle, against 16,777,216 for the
        // full texture. This keeps the comparison with the raw upload fair.
        if (cache.uploadedBytesLastFrame() != 96u * 96u * 4u) state.SkipWithError("uploaded more than the rectangle");
    }
}

}  // namespace

BENCHMARK(BM_ClearAndSwap)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
// A fixed count gives every size the same number of samples, so their percentiles are comparable.
BENCHMARK(BM_TattooStageFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(200);
// Arguments: width, height, 0 for the start screen or 1 for the area choice.
BENCHMARK(BM_GameFrame)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
// Each iteration opens a whole device, so the count is kept small and equal for both first-frame
// benchmarks.
BENCHMARK(BM_BareFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawSubImageUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintedRectUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
