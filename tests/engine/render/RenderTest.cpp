/*
 * Renders small scenes into an offscreen surface and judges them by captured pixels, by capture
 * sizes and by the texture bytes uploaded in a frame. A test creates the harness first, then the
 * surface, then its objects, and lets a frame run before it reads a result that depends on them.
 * ScreenCapture is given no renderer; it works through the one Offscreen attached. Without a GL
 * device the tests skip.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/PngCodec.h"
#include "engine/core/GameObject.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/scene3d/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// An offscreen GL surface of a given size with the renderer attached for captures.
struct Offscreen {
    std::unique_ptr<GLDevice> device;
    std::unique_ptr<RenderSystem> renderer;
    explicit Offscreen(int w = 108, int h = 192) {
        GLDevice::Options o;
        o.headless = true;
        o.width = w;
        o.height = h;
        device = GLDevice::Create(o);
        // The renderer stays null when there is no device, which is why the tests check device
        // before anything else.
        if (device) {
            renderer = std::make_unique<RenderSystem>(*device);
            renderer->Attach(false);
        }
    }
};

// Rows count from the top, the opposite of the interface anchors, where y = 0 is the bottom edge.
Color PixelAt(const Image& img, int x, int yFromTop) {
    const uint8_t* p = img.at(x, yFromTop);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

ui::RectTransform* AddRect(GameObject* go) { return go->AddComponent<ui::RectTransform>(); }

}  // namespace

TEST(Render, SceneAndInterfaceReachTheCapturedFrame) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color(0, 0, 1, 1);
    // Five units back along z, the camera faces the box at the origin without having to be turned.
    camGo->transform()->SetPosition({0, 0, -5});

    // A red box in the middle of the view.
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>(Mesh::Box({1, 1, 1}));
    auto* mr = box->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>();
    mat->SetColor(Color(1, 0, 0, 1));
    mr->SetSharedMaterial(mat);

    // A green interface bar along the bottom tenth of the screen.
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<ui::Canvas>();
    GameObject* bar = GameObject::Create("Bar", canvasGo);
    auto* rt = AddRect(bar);
    // A tenth of 192 rows is 19.2, so the bar starts at about row 172.8 from the top, and row 188,
    // sampled below, lies inside it.
    rt->SetAnchors({0, 0}, {1, 0.1f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    bar->AddComponent<ui::Image>()->SetColor(Color(0, 1, 0, 1));
    GameObject* label = GameObject::Create("Label", canvasGo);
    auto* lrt = AddRect(label);
    lrt->SetSizeDelta({1000, 200});
    lrt->SetAnchoredPosition({0, 600});
    // Sends text through the same frame; no pixel check is aimed at it.
    label->AddComponent<ui::Text>()->SetText("Tattoo 123");
    h.Step();

    auto tex = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(tex);
    const Image& img = tex->image();
    // Comes before the size and pixel checks, so a frame that fails them can still be looked at in
    // the dumped file.
    if (const char* dump = std::getenv("TS_RENDER_DUMP")) PngCodec::WriteFile(dump, img);
    ASSERT_EQ(img.width, 108);
    ASSERT_EQ(img.height, 192);
    // Neither the box nor the bar reaches this corner, so the background shows.
    Color corner = PixelAt(img, 2, 2);
    EXPECT_GT(corner.b, 0.9f) << "the camera's clear colour";
    Color middle = PixelAt(img, 54, 96);
    // A loose bound, as shading decides how bright the red is. The material has no green, which
    // the next check relies on.
    EXPECT_GT(middle.r, 0.2f) << "the lit red box";
    EXPECT_LT(middle.g, 0.1f);
    Color bottom = PixelAt(img, 54, 188);
    EXPECT_GT(bottom.g, 0.9f) << "the interface bar over the scene";
    EXPECT_LT(bottom.b, 0.1f);
}

TEST(Render, WideSurfacesLetterboxThePortraitView) {
    engine::testing::Harness h;
    Offscreen gl(400, 200);
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    int x, y, w, hh;
    // Fills its four arguments. The view is 9:16, so a height of 200 gives 200 * 9 / 16 = 112.5,
    // cut to 112, with 144 pixels of bar to its left.
    gl.renderer->ViewRect(x, y, w, hh);
    EXPECT_EQ(hh, 200);
    EXPECT_EQ(w, 112);
    EXPECT_EQ(x, (400 - 112) / 2);
    h.Step();
    auto img = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 112) << "captures hold the view, not the bars";
}

TEST(Render, OnlyTheChangedRectangleOfATextureIsUploaded) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<ui::Canvas>();
    GameObject* pic = GameObject::Create("Picture", canvasGo);
    AddRect(pic)->SetSizeDelta({500, 500});
    auto tex = Texture2D::Create(256, 256, Color::white(), "paint");
    pic->AddComponent<ui::Image>()->sprite = Sprite::Create(tex);
    gl.renderer->RenderFrame();
    // A lower bound, because other textures may be uploaded in the same frame; the two later
    // counts are exact.
    EXPECT_GE(gl.renderer->uploadedBytesLastFrame(), 256u * 256u * 4u) << "first use uploads it whole";
    // The patch covers x 30 to 39 and y 10 to 19: 400 bytes at four a pixel, against 262144 for
    // the whole texture. The hundred single-pixel writes have to merge into one rectangle.
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 40; ++x) tex->SetPixel(x, y, Color::red());
    gl.renderer->RenderFrame();
    EXPECT_EQ(gl.renderer->uploadedBytesLastFrame(), 10u * 10u * 4u);
    // Nothing was painted since, so the changed area has to be forgotten once it has been
    // uploaded.
    gl.renderer->RenderFrame();
    EXPECT_EQ(gl.renderer->uploadedBytesLastFrame(), 0u);
}

TEST(Render, ATinySurfaceStillDrawsAndCaptures) {
    engine::testing::Harness h;
    // A 9:16 view one pixel high would be 0.56 pixels wide, and cutting that down would leave 0;
    // the capture must still be one pixel each way.
    Offscreen gl(1, 1);
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<ui::Canvas>();
    GameObject* label = GameObject::Create("Label", canvasGo);
    AddRect(label)->SetSizeDelta({400, 100});
    label->AddComponent<ui::Text>()->SetText("1 x 1");
    h.Step(3);
    auto tex = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 1);
    EXPECT_EQ(tex->height(), 1);
}
