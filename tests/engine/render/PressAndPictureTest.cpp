/*
 * Checks what reaches the screen by reading pixels back from a headless GL surface: a button's
 * look at rest, held and released, and pictures rendered at sizes other than the window's. The
 * scene is a white button on black, so the red channel of a single pixel tells button from
 * background. The tests that draw skip themselves when no GL device can be made; the
 * window-fitting arithmetic runs without one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressFeedback.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct Surface {
    // Declared before the renderer, which is built on it, so that the renderer is destroyed first.
    std::unique_ptr<GLDevice> device;
    std::unique_ptr<RenderSystem> renderer;
    Surface(int w, int h) {
        GLDevice::Options o;
        o.headless = true;
        o.width = w;
        o.height = h;
        device = GLDevice::Create(o);
        // Without a device both pointers stay null, so a test has to look at device before it uses
        // renderer.
        if (device) renderer = std::make_unique<RenderSystem>(*device);
    }
};

// A white button over the middle 60 % of the screen, on black.
ui::Button* WhiteButton() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Button", canvas);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    // With a zero size delta the rectangle is exactly the anchored one: on 108 x 192 it spans x
    // from 21.6 to 86.4.
    rt->SetSizeDelta({0, 0});
    go->AddComponent<ui::Image>()->SetColor(Color::white());
    return go->AddComponent<ui::Button>();
}

float Red(const Image& img, int x, int yFromTop) { return img.at(x, yFromTop)[0] / 255.0f; }

}  // namespace

TEST(WindowFit, ASizeLargerThanTheDisplayShrinksWithItsAspect) {
    struct Case {
        int w, h, maxW, maxH;
        bool changed;
        int outW, outH;
    } cases[] = {
        {540, 960, 1920, 1080, false, 540, 960},     // fits
        {1080, 1920, 1280, 720, true, 405, 720},     // too tall
        {1080, 1920, 800, 4000, true, 800, 1422},    // too wide
        {1080, 1920, 1080, 1920, false, 1080, 1920}, // exactly
        {1080, 1920, 0, 0, false, 1080, 1920},       // no display to fit into: left alone
    };
    for (const auto& c : cases) {
        // FitInside rewrites its first two arguments, hence the copies. 1080 x 1920 in 1280 x 720
        // scales by 720 / 1920 = 0.375 to 405 x 720.
        int w = c.w, h = c.h;
        EXPECT_EQ(GLDevice::FitInside(w, h, c.maxW, c.maxH), c.changed) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
    }
}

TEST(PressDrawing, APressedButtonIsDrawnSmallerAndDarkerAndBackAtRestAfterRelease) {
    engine::testing::Harness h;
    Surface gl(108, 192);
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    WhiteButton();
    gl.renderer->RenderFrame();  // the screen takes the surface's size
    auto shot = [&] {
        gl.renderer->RenderFrame();
        return *gl.renderer->ReadFrame();
    };
    // The button's left edge lies at x = 21.6; x = 22 is just inside it at rest and outside while pressed (23.2).
    Image rest = shot();
    EXPECT_GT(Red(rest, 22, 96), 0.95f);
    h.Press({54, 96});
    // Gives the press time to play out; the checks below expect its end state.
    h.RunSeconds(0.3);
    Image held = shot();
    EXPECT_LT(Red(held, 22, 96), 0.3f) << "the edge moved in";
    EXPECT_NEAR(Red(held, 54, 96), ui::PressFeedback::kPressDarken, 0.03f) << "the face is darker";
    h.Release({54, 96});
    h.RunSeconds(0.5);
    Image after = shot();
    EXPECT_GT(Red(after, 22, 96), 0.95f);
    EXPECT_GT(Red(after, 54, 96), 0.95f);
}

TEST(PressDrawing, APictureOfAnotherSizeShowsTheViewAsSuchASurfaceWouldAndLeavesTheWindowAlone) {
    engine::testing::Harness h;
    Surface gl(108, 192);
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    WhiteButton();
    gl.renderer->RenderFrame();
    struct Case {
        int w, h;
        // 216 x 384 keeps the window's shape and has no bars. 400 x 200 leaves a view 112 wide
        // between bars of 144, so x = 10 lies on a bar.
        int inside, bar;  // x of a pixel on the button and of one on a bar (-1: none)
    } cases[] = {{216, 384, 108, -1}, {400, 200, 200, 10}};
    for (const auto& c : cases) {
        auto img = gl.renderer->RenderImage(c.w, c.h);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, c.w);
        EXPECT_EQ(img->height, c.h);
        EXPECT_GT(Red(*img, c.inside, c.h / 2), 0.95f) << c.w << "x" << c.h;
        if (c.bar >= 0) {
            EXPECT_LT(Red(*img, c.bar, c.h / 2), 0.05f) << "the bars beside the portrait view";
        }
        EXPECT_EQ(Screen::width(), 108) << "the window's view is back";
        EXPECT_EQ(Screen::height(), 192);
    }
    EXPECT_FALSE(gl.renderer->RenderImage(100000, 10)) << "too large for the GL: refused";
    // A refused picture must not upset the window either: the next frame still has its own size
    // and content.
    gl.renderer->RenderFrame();
    auto frame = gl.renderer->ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 108);
    EXPECT_GT(Red(*frame, 54, 96), 0.95f);
}
