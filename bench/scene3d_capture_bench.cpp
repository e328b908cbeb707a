// links: engine_scene3d
// Photo writing: our capture encoder against libpng at its default settings on the same
// rendered-looking 1080 x 1920 frame. Goals: at most 0.5x the time, at most 1.5x the bytes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/scene3d/ScreenCapture.h"

namespace {

// A frame like the game's photo: a shaded room, a skin-coloured body part with soft grain, a
// dark tattoo with coloured fills, and flat interface panels.
const engine::Image& Photo() {
    static engine::Image img = [] {
        engine::Image im(1080, 1920);
        uint32_t seed = 12345;
        auto rnd = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>(seed >> 28) - 8;
        };
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                uint8_t* p = im.at(x, y);
                float fx = static_cast<float>(x) / 1080.0f, fy = static_cast<float>(y) / 1920.0f;
                int r = static_cast<int>(70 + 60 * fy), g = static_cast<int>(60 + 40 * fy), b = static_cast<int>(90 + 30 * fx);
                float dx = fx - 0.5f, dy = (fy - 0.55f) * 1.8f;
                float d = dx * dx + dy * dy;
                if (d < 0.12f) {  // the body part, lit from the top left, with skin grain
                    float light = 1.0f - 0.8f * d - 0.2f * (dx + dy);
                    r = static_cast<int>(225 * light) + rnd();
                    g = static_cast<int>(180 * light) + rnd();
                    b = static_cast<int>(150 * light) + rnd();
                    float ring = std::fabs(std::sqrt(d) - 0.18f);
                    if (ring < 0.006f) r = g = b = 25;                       // the contour
                    else if (std::sqrt(d) < 0.174f && std::sin(fx * 40) > 0.3f) r = 40, g = 110, b = 170;  // a fill
                }
                if (fy > 0.86f || fy < 0.06f) r = 245, g = 240, b = 250;  // interface panels
                p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
                p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
                p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
                p[3] = 255;
            }
        return im;
    }();
    return img;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void NoFlush(png_structp) {}

// libpng with nothing set beyond what a PNG needs.
std::string LibpngDefault(const engine::Image& im) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(im.width), static_cast<png_uint_32>(im.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < im.height; ++y) png_write_row(png, im.at(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_LibpngDefault(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto s = LibpngDefault(Photo());
        bytes = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibpngDefault)->Unit(benchmark::kMillisecond);

void BM_CapturePhotoEncoder(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto s = engine::PngCodec::Encode(Photo(), engine::ScreenCapture::PhotoOptions());
        bytes = s ? s->size() : 0;
        benchmark::DoNotOptimize(s);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["size_ratio"] = static_cast<double>(bytes) / static_cast<double>(LibpngDefault(Photo()).size());
}
BENCHMARK(BM_CapturePhotoEncoder)->Unit(benchmark::kMillisecond);

// Both encoders timed in one run, reported as ratios (goal: time_ratio <= 0.5, size_ratio <= 1.5).
void BM_PhotoEncoderVersusLibpng(benchmark::State& state) {
    double ours = 0, theirs = 0;
    size_t ourBytes = 0, theirBytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto a = engine::PngCodec::Encode(Photo(), engine::ScreenCapture::PhotoOptions());
        auto t1 = std::chrono::steady_clock::now();
        auto b = LibpngDefault(Photo());
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
        ourBytes = a ? a->size() : 0;
        theirBytes = b.size();
    }
    state.counters["time_ratio"] = ours / theirs;
    state.counters["size_ratio"] = static_cast<double>(ourBytes) / static_cast<double>(theirBytes);
}
BENCHMARK(BM_PhotoEncoderVersusLibpng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
