/*
 * Checks that a screenshot hands back its texture at once while the PNG is written in the
 * background. A frame source supplies the image, and the result callback comes later, through a
 * harness step or WaitForWrites. Failures are covered for a missing source and for a path that
 * cannot be written.
 */
#include <gtest/gtest.h>

#include "engine/assets/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

Image Frame(int w, int h, uint8_t shade) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            // Red follows the column and green the row, so swapped or flipped pixels show up in a
            // comparison.
            p[0] = static_cast<uint8_t>(x * 10), p[1] = static_cast<uint8_t>(y * 10), p[2] = shade, p[3] = 255;
        }
    return img;
}

TEST(ScreenCapture, WithoutAFrameSourceACaptureFailsWithOneLine) {
    engine::testing::Harness h;
    // Starting ok as true means that a false afterwards must come from the callback.
    bool called = false, ok = true;
    auto file = h.dataDir() / "Tattoo_1.png";
    EXPECT_EQ(ScreenCapture::CaptureScreenshot(file, [&](bool r) { called = true, ok = r; }), nullptr);
    EXPECT_EQ(h.LogCount("no frame source"), 1u);
    EXPECT_FALSE(called) << "reported in a later frame, not inside the call";
    h.Step();
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(ScreenCapture, AFrameIsReturnedAtOnceAndItsPngArrivesOnTheMainThreadLater) {
    engine::testing::Harness h;
    uint8_t shade = 40;
    // The shade is captured by reference, so changing it later changes the next captured frame.
    ScreenCapture::SetFrameSource([&] { return std::optional<Image>(Frame(12, 20, shade)); });
    auto file = h.dataDir() / "Tattoo_3.png";
    int calls = 0;
    auto tex = ScreenCapture::CaptureScreenshot(file, [&](bool ok) { calls += ok; });
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 12);
    EXPECT_EQ(tex->height(), 20);
    ScreenCapture::WaitForWrites();
    // No step was run, so waiting for the writes also delivers their callbacks.
    EXPECT_EQ(calls, 1);
    auto back = PngCodec::ReadFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, Frame(12, 20, 40).pixels);

    shade = 90;  // the same name again replaces the file
    ScreenCapture::CaptureScreenshot(file);
    ScreenCapture::WaitForWrites();
    EXPECT_EQ(ScreenCapture::pendingWrites(), 0u);
    EXPECT_EQ(PngCodec::ReadFile(file)->at(0, 0)[2], 90);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(ScreenCapture, AnUnwritableFileIsReportedAsAFailure) {
    engine::testing::Harness h;
    // A directory already holds the target name, so no file can be put there.
    std::filesystem::create_directories(h.dataDir() / "taken");
    bool result = true;
    ScreenCapture::WritePngAsync(std::make_shared<const Image>(Frame(4, 4, 0)), h.dataDir() / "taken",
                                 [&](bool ok) { result = ok; });
    ScreenCapture::WaitForWrites();
    EXPECT_FALSE(result);
    EXPECT_TRUE(h.LogContains("Cannot write the picture"));
}

}  // namespace
