// links: engine_paint engine_scene3d
// Brush stamping against a naive scalar soft dab over the same pixels, the cost of a mask and
// two change counters on top, and the cost of reading a counter's share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Times soft dabs stamped through PaintableTexture against a plain scalar loop, then prints how
// the two compare. Centre gives the naive and engine benchmarks the same positions for a given dab
// index and radius. MakeScene builds the paintable, with a mask and two counters on request, and
// the benchmarks destroy its root when they finish. RatioReporter keeps a CPU time under each run
// name, and main looks those names up after the runs to print the ratios. The harness in main is
// constructed before any benchmark runs and lives until main returns.
constexpr int kSize = 2048;

engine::testing::Harness* g_harness = nullptr;

// The centre of dab i of radius r: strokes as a painter lays them (a dab every quarter radius)
// that wander over the whole texture, the same for every variant.
void Centre(int i, float r, float& x, float& y) {
    // The step grows with r, so the radii follow one curve at different densities: r = 32 advances
    // t by 8 / 1200, about 0.0067, per dab.
    float t = static_cast<float>(i) * 0.25f * r / 1200.0f;
    // An amplitude of 860 keeps centres between 164.5 and 1884.5, so even a 96 px dab stays inside
    // the 2048 px texture and no run gains from clipping.
    x = 1024.0f + 860.0f * std::sin(t * 3.0f) + 0.5f;
    y = 1024.0f + 860.0f * std::sin(t * 2.0f + 0.7f) + 0.5f;
}

// The baseline: per pixel, a distance, a smoothstep and a float blend of each channel.
void NaiveDab(Image& img, float cx, float cy, float r, float hardness, float opacity, const float colour[4]) {
    // The centre snaps to a whole pixel, so the distances below are between integer coordinates.
    int icx = static_cast<int>(std::floor(cx)), icy = static_cast<int>(std::floor(cy));
    int hr = static_cast<int>(std::ceil(r));
    // Both bounds are inclusive; a dab wholly outside the image gives x1 < x0 and the loops do
    // nothing.
    int x0 = std::max(0, icx - hr), x1 = std::min(img.width - 1, icx + hr);
    int y0 = std::max(0, icy - hr), y1 = std::min(img.height - 1, icy + hr);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = static_cast<float>(x - icx), dy = static_cast<float>(y - icy);
            float d = std::sqrt(dx * dx + dy * dy) / r;
            // Corners of the bounding box lie beyond the radius and are left untouched.
            if (d >= 1.0f) continue;
            float w = 1.0f;
            // Between hardness and the rim the weight falls by smoothstep: with hardness 0.5 and d
            // = 0.75, t is 0.5 and w is 0.5. Since d is below 1 here, entering the branch also
            // means hardness is below 1, so the division is never by zero.
            if (d > hardness) {
                float t = 1.0f - (d - hardness) / (1.0f - hardness);
                w = t * t * (3.0f - 2.0f * t);
            }
            float a = w * opacity;
            uint8_t* p = img.at(x, y);
            // Alpha is blended like the colours. With p = 200, ink 0.1 and a = 0.4 the result is
            // 200 + (25.5 - 200) * 0.4 = 130.2, stored as 130.
            for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::lround(p[c] + (colour[c] * 255.0f - p[c]) * a));
        }
}

// Plain pointers into one object tree: destroying root ends the use of all the others. The mask
// and counters stay null when the scene is built without them.
struct Scene {
    GameObject* root = nullptr;
    PaintableTexture* paintable = nullptr;
    PaintMask* mask = nullptr;
    ChangeCounter* counters[2] = {nullptr, nullptr};
};

Scene MakeScene(int size, bool withMaskAndCounters) {
    Scene s;
    s.root = GameObject::Create("Model");
    s.paintable = s.root->AddComponent<PaintableTexture>();
    s.paintable->CreateTexture(size, size, Color(0.93f, 0.78f, 0.68f, 1));
    if (!withMaskAndCounters) return s;
    // A layer-shaped mask of the paintable's size: a wide ring.
    auto shape = Texture2D::Create(size, size, Color::clear());
    auto& px = shape->mutableImage();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Offsets are fractions of the size, so the ring scales with it: at 2048 px it runs
            // from about 102 px to 983 px from the centre.
            float dx = (x - size / 2.0f) / size, dy = (y - size / 2.0f) / size;
            float d = std::sqrt(dx * dx + dy * dy);
            // Only alpha is written; the texture started clear.
            px.at(x, y)[3] = (d > 0.05f && d < 0.48f) ? 255 : 0;
        }
    // The loop wrote straight into the image, so the texture has to be told that its pixels
    // changed.
    shape->MarkAllDirty();
    s.mask = GameObject::Create("Mask", s.root)->AddComponent<PaintMask>();
    s.mask->SetTexture(shape);
    s.mask->target = s.paintable;
    // One counter takes a rectangle as its region and the other a texture, so the measured cost
    // covers both kinds.
    s.counters[0] = GameObject::Create("TattooCounter", s.root)->AddComponent<ChangeCounter>();
    s.counters[0]->SetPaintable(s.paintable);
    s.counters[0]->SetRegionRect({0.1f, 0.1f, 0.8f, 0.8f});
    s.counters[1] = GameObject::Create("LayerCounter", s.root)->AddComponent<ChangeCounter>();
    s.counters[1]->SetPaintable(s.paintable);
    s.counters[1]->SetRegionTexture(Texture2D::Create(512, 512, Color::white()), {0.25f, 0.25f, 0.5f, 0.5f});
    return s;
}

const float kInk[4] = {0.1f, 0.2f, 0.6f, 1.0f};

void BM_NaiveDab(benchmark::State& state) {
    float r = static_cast<float>(state.range(0));
    Image img(kSize, kSize);
    // The image is filled once and not reset, so later dabs blend over earlier ones.
    std::fill(img.pixels.begin(), img.pixels.end(), uint8_t{200});
    int i = 0;
    for (auto _ : state) {
        float x, y;
        Centre(i++, r, x, y);
        NaiveDab(img, x, y, r, 0.5f, 0.8f, kInk);
        // Makes the pixel writes count as observed, so the compiler cannot drop the dabs.
        benchmark::ClobberMemory();
    }
}

void Stamp(benchmark::State& state, bool withMaskAndCounters) {
    float r = static_cast<float>(state.range(0));
    Scene s = MakeScene(kSize, withMaskAndCounters);
    PaintMask* masks[1] = {s.mask};
    // The span only points at the local array, which therefore has to outlive the loop. Without a
    // mask it is empty, so the null in masks[0] is never passed on.
    std::span<PaintMask* const> gates = withMaskAndCounters ? std::span<PaintMask* const>(masks, 1) : std::span<PaintMask* const>();
    PaintDab dab;
    dab.radiusX = dab.radiusY = r;
    dab.hardness = 0.5f;
    dab.opacity = 0.8f;
    dab.color = Color(kInk[0], kInk[1], kInk[2], kInk[3]);
    int i = 0;
    for (auto _ : state) {
        Centre(i++, r, dab.x, dab.y);
        s.paintable->Stamp(dab, gates);
        benchmark::ClobberMemory();
    }
    // The counters exist only in the masked scene; reading them in the plain one would go through
    // a null pointer.
    if (withMaskAndCounters) state.counters["share"] = s.counters[0]->share();
    // The library may call this function several times while it settles the iteration count, so
    // each call removes its own scene.
    Object::DestroyImmediate(s.root);
}
void BM_Stamp(benchmark::State& state) { Stamp(state, false); }
void BM_StampMaskTwoCounters(benchmark::State& state) { Stamp(state, true); }

// Reading a share does not depend on the texture's size.
void BM_CounterShare(benchmark::State& state) {
    Scene s = MakeScene(static_cast<int>(state.range(0)), true);
    PaintDab dab;
    dab.x = dab.y = state.range(0) / 2.0f;
    dab.radiusX = dab.radiusY = 40;
    // No gates are passed, so the mask in the scene does not take part in this one dab.
    s.paintable->Stamp(dab, {});
    for (auto _ : state) benchmark::DoNotOptimize(s.counters[0]->share() + s.counters[1]->share());
    Object::DestroyImmediate(s.root);
}

// Interleaved by radius, so that a busy machine weighs on the compared runs alike.
BENCHMARK(BM_NaiveDab)->Arg(8);
// The argument becomes part of the run name, as in BM_Stamp/8, which main rebuilds for its lookup.
// A radius changed here must change there too.
BENCHMARK(BM_Stamp)->Arg(8);
BENCHMARK(BM_StampMaskTwoCounters)->Arg(8);
BENCHMARK(BM_NaiveDab)->Arg(32);
BENCHMARK(BM_Stamp)->Arg(32);
BENCHMARK(BM_StampMaskTwoCounters)->Arg(32);
BENCHMARK(BM_NaiveDab)->Arg(96);
BENCHMARK(BM_Stamp)->Arg(96);
BENCHMARK(BM_StampMaskTwoCounters)->Arg(96);
BENCHMARK(BM_CounterShare)->Arg(256)->Arg(2048);

// Keeps each run's time (the median when repeated) so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // With repetitions each run overwrites the last until the median arrives; after that
            // the median is kept.
            if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.str()))
                ns[r.run_name.str()] = r.GetAdjustedCPUTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                ns[r.run_name.str()] = r.GetAdjustedCPUTime();
                medians.insert(r.run_name.str());
            }
        }
        // The base class prints the table, so the runs must be passed on.
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::testing::Harness harness;
    g_harness = &harness;
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    // A benchmark left out by a filter yields 0, which the checks on the divisors below turn into
    // a skipped line.
    auto get = [&](const std::string& n) { auto it = rep.ns.find(n); return it == rep.ns.end() ? 0.0 : it->second; };
    std::printf("\nRatios (goal: naive/stamp >= 2, masked+counters/stamp <= 1.3):\n");
    for (int r : {8, 32, 96}) {
        const std::string a = std::string(1, '/').append(std::to_string(r));
        double naive = get("BM_NaiveDab" + a), plain = get("BM_Stamp" + a), full = get("BM_StampMaskTwoCounters" + a);
        if (plain > 0)
            std::printf("  radius %2d px: naive/stamp = %.2fx, masked+2 counters/stamp = %.2fx\n", r, naive / plain,
                        full / plain);
    }
    double s256 = get("BM_CounterShare/256"), s2048 = get("BM_CounterShare/2048");
    if (s256 > 0) std::printf("  counter read: %.2f ns at 256^2, %.2f ns at 2048^2 (O(1))\n", s256, s2048);
    benchmark::Shutdown();
    return 0;
}
