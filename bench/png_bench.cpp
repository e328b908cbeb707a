// links: engine_assets
// Saving a 1080 x 1920 photo as PNG: the codec's fast settings against libpng's defaults.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// A portrait photo as the salon camera takes it: a lit wall gradient, a seated figure with
// shaded skin and a tattooed arm, and sensor noise.
const Image& Photo() {
    // Built once, on the first call, and shared, so the encoders compress identical pixels. The
    // benchmarks fetch it before their loops, which keeps the drawing out of the timing.
    static Image img = [] {
        Image im(1080, 1920);
        // A fixed seed repeats the same noise, so byte counts can be compared between runs.
        Random::Seed(7);
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                float fx = x / 1080.0f, fy = y / 1920.0f;
                float r = 70 + 110 * fy + 35 * fx, g = 58 + 85 * fy + 10 * fx, b = 95 + 55 * (1 - fy) + 40 * fx;
                float dx = (x - 540) / 270.0f, dy = (y - 1120) / 560.0f;  // body
                float body = dx * dx + dy * dy;
                if (body < 1) {
                    // The root is the height of a dome over the ellipse: 1 at the centre and 0 at
                    // the rim, so s falls from 1 to 0.55. The test above keeps its argument
                    // positive.
                    float s = 0.55f + 0.45f * std::sqrt(1 - body);
                    r = 60 * s; g = 90 * s; b = 140 * s;  // shirt
                }
                // Shapes are drawn in order and later ones win: the head spans rows 260 to 620 and
                // covers the top of the body, which starts at row 560.
                float hx = (x - 540) / 150.0f, hy = (y - 440) / 180.0f;  // head
                float head = hx * hx + hy * hy;
                if (head < 1) {
                    float s = 0.65f + 0.35f * std::sqrt(1 - head);
                    r = 232 * s; g = 184 * s; b = 152 * s;
                }
                float ax = (x - 860) / 80.0f, ay = (y - 1150) / 420.0f;  // arm with a tattoo
                if (ax * ax + ay * ay < 1) {
                    float s = 0.6f + 0.4f * std::sqrt(1 - ax * ax - ay * ay);
                    r = 225 * s; g = 178 * s; b = 148 * s;
                    // The tattoo is a wavy line about x = 860, swinging 40 px either way and
                    // repeating roughly every 126 rows; pixels less than 6 px from it sideways
                    // turn dark.
                    if (std::fabs(std::sin(y * 0.05f) * 40 - (x - 860)) < 6) { r = 30; g = 30; b = 60; }
                }
                // With values from 0 to 1 the sum minus 1.5 centres on zero, giving bell-shaped
                // noise within 15 levels. One n serves all three channels, so the grain is grey.
                float n = (Random::Value() + Random::Value() + Random::Value() - 1.5f) * 10.0f;
                uint8_t* p = im.at(x, y);
                // Clamped before the cast, because converting a float outside the byte's range is
                // undefined.
                auto c = [](float v) { return static_cast<uint8_t>(std::fmin(255.0f, std::fmax(0.0f, v))); };
                p[0] = c(r + n);
                p[1] = c(g + n);
                p[2] = c(b + n);
                p[3] = 255;
            }
        return im;
    }();
    return img;
}

// The io pointer is the string handed to png_set_write_fn, so the output gathers in memory and no
// disk time is measured.
void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// A null flush callback would make libpng use its own, which treats the io pointer as a FILE*.
void NoFlush(png_structp) {}

// libpng as it comes: RGBA rows, default compression level, filter choice and strategy.
std::string LibpngDefault(const Image& im) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this stands before the calls that write. A
    // failure frees both structures and returns an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, im.width, im.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The header has to be set before this call, and the rows may only follow it.
    png_write_info(png, info);
    for (int y = 0; y < im.height; ++y) png_write_row(png, const_cast<png_bytep>(im.at(0, y)));
    // Writes out the remaining compressed data and the end chunk; without it the string would not
    // be a complete PNG.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Filled by the benchmarks and read by main after the runs; a benchmark that did not run reads as
// 0.
std::map<std::string, double> g_bytes;

void BM_LibpngDefault(benchmark::State& state) {
    const Image& im = Photo();
    size_t bytes = 0;
    for (auto _ : state) bytes = LibpngDefault(im).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    g_bytes["libpng"] = static_cast<double>(bytes);
}

void BM_PngCodecFast(benchmark::State& state) {
    const Image& im = Photo();
    size_t bytes = 0;
    for (auto _ : state) bytes = PngCodec::Encode(im, PngCodec::WriteOptions::Fast())->size();
    state.counters["bytes"] = static_cast<double>(bytes);
    g_bytes["fast"] = static_cast<double>(bytes);
}

void BM_PngCodecDefault(benchmark::State& state) {
    const Image& im = Photo();
    size_t bytes = 0;
    for (auto _ : state) bytes = PngCodec::Encode(im)->size();
    state.counters["bytes"] = static_cast<double>(bytes);
    g_bytes["default"] = static_cast<double>(bytes);
}

// MinTime adds a suffix to the run name, which is why main searches by prefix.
BENCHMARK(BM_LibpngDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PngCodecFast)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PngCodecDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Times are in each benchmark's own unit, milliseconds here, which cancels out in the ratios.
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) ns[r.run_name.str()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto time = [&](const std::string& prefix) {
        for (auto& [name, t] : rep.ns)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0.0;
    };
    double base = time("BM_LibpngDefault"), fast = time("BM_PngCodecFast"), def = time("BM_PngCodecDefault");
    // Both values are divisors below, so nothing is printed unless the libpng baseline ran and
    // produced bytes.
    if (base > 0 && g_bytes["libpng"] > 0) {
        std::printf("\nRatios against libpng's defaults (goal: time <= 0.5x, size <= 1.5x):\n");
        if (fast > 0)
            std::printf("  PngCodec fast:    time %.2fx, size %.2fx\n", fast / base, g_bytes["fast"] / g_bytes["libpng"]);
        if (def > 0)
            std::printf("  PngCodec default: time %.2fx, size %.2fx\n", def / base, g_bytes["default"] / g_bytes["libpng"]);
    }
    benchmark::Shutdown();
    return 0;
}
