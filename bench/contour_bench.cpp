// links: engine_paint engine_spline engine_scene3d
// One frame of the contour step at the 1080 x 1920 reference size (the follower advancing along
// the contour, the machine's brush stamping through the tattoo's outline mask, the painted-share
// counter following the stamp) against a plain brush stamp of the same radius at the same places,
// and against the raw texture stamp of a precomputed dab beneath both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kPixelsPerMetre = 4000;  // the skin plane is 0.27 x 0.48 m
constexpr float kRing = 0.07f;           // radius of the contour (a circle), metres
constexpr int kRingPoints = 48;

struct Scene {
    GameObject* root = nullptr;
    PaintableTexture* paintable = nullptr;
    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
    SphereBrush* brush = nullptr;
    ChangeCounter* counter = nullptr;
};

// The skin, a circular contour path on it, the outline mask (a ring as wide as the line) and the
// counter over the tattoo's area; the brush rides the follower.
Scene MakeScene(float radiusPx, bool contour) {
    Scene s;
    s.root = GameObject::Create("Skin");
    s.root->AddComponent<PaintSurface>()->SetPlane({kWidth / kPixelsPerMetre, kHeight / kPixelsPerMetre});
    s.paintable = s.root->AddComponent<PaintableTexture>();
    s.paintable->CreateTexture(kWidth, kHeight, Color(0.93f, 0.78f, 0.68f, 1));

    GameObject* pathObject = GameObject::Create("Contour", s.root);
    s.path = pathObject->AddComponent<SplinePath>();
    std::vector<Vector3> points;
    for (int i = 0; i < kRingPoints; ++i) {
        const float a = 6.2831853f * i / kRingPoints;
        points.push_back({kRing * std::cos(a), 0, kRing * std::sin(a)});
    }
    s.path->SetPoints(points);
    s.path->SetClosed(true);

    GameObject* machine = GameObject::Create("Machine", s.root);
    s.follower = machine->AddComponent<SplineFollower>();
    s.follower->SetWrap(SplineFollower::Wrap::Loop);
    s.follower->SetSpline(s.path);
    s.follower->SetFollow(false);  // advanced by hand, once a frame
    s.brush = machine->AddComponent<SphereBrush>();
    s.brush->radius = radiusPx / kPixelsPerMetre;
    s.brush->hardness = 0.8f;
    s.brush->color = Color(0.05f, 0.05f, 0.07f, 1);
    if (!contour) return s;

    // The outline: a ring of the line's width on a 512 x 512 picture of the tattoo's extent.
    const int n = 512;
    const float extent = 0.16f;
    auto ring = Texture2D::Create(n, n, Color::clear());
    auto& px = ring->mutableImage();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = ((x + 0.5f) / n - 0.5f) * extent, dy = ((y + 0.5f) / n - 0.5f) * extent;
            const float off = std::abs(std::sqrt(dx * dx + dy * dy) - kRing) * kPixelsPerMetre;
            px.at(x, y)[3] = off < radiusPx ? 255 : 0;
        }
    ring->MarkAllDirty();
    auto* mask = GameObject::Create("OutlineMask", s.root)->AddComponent<PaintMask>();
    mask->SetTexture(ring);
    mask->SetProjected(true);
    mask->SetWorldSize({extent, extent});
    s.counter = GameObject::Create("PaintingCounter", s.root)->AddComponent<ChangeCounter>();
    s.counter->SetPaintable(s.paintable);
    s.counter->SetRegionTexture(ring, {0.5f - extent * kPixelsPerMetre / kWidth / 2, 0.5f - extent * kPixelsPerMetre / kHeight / 2,
                                       extent * kPixelsPerMetre / kWidth, extent * kPixelsPerMetre / kHeight});
    return s;
}

// A dab every quarter radius, as a machine at drawing speed lays them frame by frame.
float StepOf(float radiusPx) { return 0.25f * radiusPx / kPixelsPerMetre; }

// The raw texture stamps of the dabs the contour frame lays, at the same places, through the
// outline mask or none.
void Stamps(benchmark::State& state, bool contour) {
    const float r = static_cast<float>(state.range(0));
    Scene s = MakeScene(r, contour);
    // The same places as the contour frame, precomputed so only the stamp is timed.
    std::vector<PaintDab> dabs;
    for (int i = 0; i < 4096; ++i) {
        s.follower->Move(StepOf(r));
        SurfacePoint sp;
        s.root->GetComponent<PaintSurface>()->Map(s.follower->transform()->position(), sp);
        PaintDab dab;
        dab.x = sp.uv.x * kWidth;
        dab.y = (1 - sp.uv.y) * kHeight;
        dab.radiusX = dab.radiusY = r;
        dab.hardness = 0.8f;
        dab.color = s.brush->color;
        dabs.push_back(dab);
    }
    std::vector<PaintMask*> gates = contour ? PaintMask::ActiveFor(*s.paintable) : std::vector<PaintMask*>{};
    size_t i = 0;
    for (auto _ : state) {
        s.paintable->Stamp(dabs[i++ & 4095], gates);
        benchmark::ClobberMemory();
    }
    Object::DestroyImmediate(s.root);
}
void BM_PlainStamp(benchmark::State& state) { Stamps(state, false); }
// The painting kit's share of the frame: the same stamps through the outline mask, counted.
void BM_MaskedCountedStamp(benchmark::State& state) { Stamps(state, true); }

// What the brush does when it stamps (surface mapping, dab set-up, stamp) at the world positions
// the contour frame visits, precomputed, with no mask and no counter: the goal's baseline.
void BM_PlainBrushStamp(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    Scene s = MakeScene(r, false);
    std::vector<Vector3> places;
    for (int i = 0; i < 4096; ++i) {
        s.follower->Move(StepOf(r));
        places.push_back(s.follower->transform()->position());
    }
    size_t i = 0;
    for (auto _ : state) {
        s.brush->PaintAt(places[i++ & 4095]);
        benchmark::ClobberMemory();
    }
    Object::DestroyImmediate(s.root);
}

void BM_ContourFrame(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    Scene s = MakeScene(r, true);
    const float step = StepOf(r);
    for (auto _ : state) {
        s.follower->Move(step);
        s.brush->Paint();
        benchmark::ClobberMemory();
    }
    state.counters["share"] = s.counter->share();
    Object::DestroyImmediate(s.root);
}

// Interleaved by radius, so that a busy machine weighs on the compared runs alike.
BENCHMARK(BM_PlainStamp)->Arg(4);
BENCHMARK(BM_PlainBrushStamp)->Arg(4);
BENCHMARK(BM_MaskedCountedStamp)->Arg(4);
BENCHMARK(BM_ContourFrame)->Arg(4);
BENCHMARK(BM_PlainStamp)->Arg(8);
BENCHMARK(BM_PlainBrushStamp)->Arg(8);
BENCHMARK(BM_MaskedCountedStamp)->Arg(8);
BENCHMARK(BM_ContourFrame)->Arg(8);
BENCHMARK(BM_PlainStamp)->Arg(16);
BENCHMARK(BM_PlainBrushStamp)->Arg(16);
BENCHMARK(BM_MaskedCountedStamp)->Arg(16);
BENCHMARK(BM_ContourFrame)->Arg(16);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Iteration) ns[r.run_name.str()] = r.GetAdjustedCPUTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ns[r.run_name.str()] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::testing::Harness harness;
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto get = [&](const std::string& n) { auto it = rep.ns.find(n); return it == rep.ns.end() ? 0.0 : it->second; };
    std::printf("\nRatios (goal: contour frame / plain brush stamp <= 1.3):\n");
    for (int r : {4, 8, 16}) {
        const std::string a = std::string(1, '/').append(std::to_string(r));
        const double raw = get("BM_PlainStamp" + a), brush = get("BM_PlainBrushStamp" + a);
        const double kit = get("BM_MaskedCountedStamp" + a), frame = get("BM_ContourFrame" + a);
        if (brush > 0)
            std::printf("  radius %2d px: contour frame / plain brush stamp = %.2fx\n", r, frame / brush);
        if (raw > 0)
            std::printf("                contour frame / raw texture stamp = %.2fx (masked+counted stamp / raw = %.2fx,"
                        " plain brush stamp / raw = %.2fx)\n",
                        frame / raw, kit / raw, brush / raw);
    }
    benchmark::Shutdown();
    return 0;
}
