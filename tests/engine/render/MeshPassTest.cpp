#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/GLDevice.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

struct Offscreen {
    std::unique_ptr<GLDevice> device;
    std::unique_ptr<RenderSystem> renderer;
    Offscreen() {
        GLDevice::Options o;
        o.headless = true;
        o.width = 64;
        o.height = 64;
        device = GLDevice::Create(o);
        if (device) renderer = std::make_unique<RenderSystem>(*device);
    }
    // The colour of a freshly drawn frame at (x, y), as parts of the view's width and height
    // from its top left.
    Color At(float x, float y) {
        renderer->RenderFrame();
        auto img = renderer->ReadFrame();
        if (!img) return Color::clear();
        const uint8_t* p = img->at(static_cast<int>(x * (img->width - 1)), static_cast<int>(y * (img->height - 1)));
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
};

// A camera at `pos` looking at the origin, clearing to blue; the light comes from behind it.
void LookAtOrigin(Vector3 pos) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(0, 0, 1, 1);
    cam->transform()->SetPosition(pos);
    cam->transform()->LookAt(Vector3::zero());
}

MeshRenderer* Solid(const char* name, std::shared_ptr<Mesh> mesh, Color c, Vector3 pos = {}, Vector3 scale = Vector3::one()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshFilter>(std::move(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>();
    m->SetColor(c);
    r->SetSharedMaterial(m);
    return r;
}

bool Reddish(Color c) { return c.r > 0.25f && c.g < 0.1f && c.b < 0.1f; }

std::shared_ptr<Mesh> Reversed(std::shared_ptr<Mesh> m) {
    for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) std::swap(m->triangles[i + 1], m->triangles[i + 2]);
    m->MarkChanged();
    return m;
}

// The mesh without the triangles whose centre `drop` picks.
std::shared_ptr<Mesh> Without(std::shared_ptr<Mesh> m, const std::function<bool(Vector3)>& drop) {
    std::vector<int> kept;
    for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
        const Vector3 c = (m->vertices[m->triangles[i]] + m->vertices[m->triangles[i + 1]] + m->vertices[m->triangles[i + 2]]) / 3.0f;
        if (!drop(c)) kept.insert(kept.end(), m->triangles.begin() + static_cast<long>(i), m->triangles.begin() + static_cast<long>(i) + 3);
    }
    m->triangles.assign(kept.begin(), kept.end());
    m->MarkChanged();
    return m;
}

// A fine sphere with a small hole at its back (+Z, away from a camera on -Z).
std::shared_ptr<Mesh> HoledSphere() {
    return Without(Mesh::Sphere(0.5f, 48, 32), [](Vector3 c) { return c.z > 0.47f; });
}

}  // namespace

TEST(MeshSurfaces, ClosedShapesAreFoundAndTheirOrientationRead) {
    auto open = Mesh::Box();
    open->triangles.resize(open->triangles.size() - 3);  // one face half missing
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool closed;
        int outward;
    } cases[] = {
        {"box", Mesh::Box(), true, 0},
        {"sphere", Mesh::Sphere(), true, 0},
        {"capsule", Mesh::Capsule(), true, 0},
        {"quad", Mesh::Quad(), false, 0},
        {"skin patch", Mesh::SkinPatch(1, 1, 0.5f), false, 0},
        {"box with a hole", open, false, 0},
    };
    int boxOutward = 0;
    for (auto& c : cases) {
        int outward = 0;
        EXPECT_EQ(GpuMeshes::IsClosedSurface(*c.mesh, outward), c.closed) << c.name;
        if (std::string(c.name) == "box") boxOutward = outward;
    }
    int reversed = 0;
    ASSERT_TRUE(GpuMeshes::IsClosedSurface(*Reversed(Mesh::Box()), reversed));
    EXPECT_EQ(reversed, -boxOutward) << "turning every triangle inside out flips the orientation";
}

// Open shells with small openings (a head open at the neck) show only their outside; sheets,
// bowls and boxes with a side gone stay two-sided.
TEST(MeshSurfaces, OpenShellsWithSmallOpeningsAreOneSidedByTheirNormals) {
    int sphereOutward = 0;
    ASSERT_TRUE(GpuMeshes::IsClosedSurface(*Mesh::Sphere(0.5f, 48, 32), sphereOutward));
    auto halfBox = Mesh::Box();
    halfBox->triangles.resize(halfBox->triangles.size() - 3);
    auto noNormals = HoledSphere();
    noNormals->normals.clear();
    auto scrambled = HoledSphere();
    for (size_t i = 0; i < scrambled->normals.size(); i += 2) scrambled->normals[i] = scrambled->normals[i] * -1.0f;
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool oneSided;
        int outward;  // when one-sided, against the closed sphere's
    } cases[] = {
        {"sphere with a small hole", HoledSphere(), true, 1},
        {"the same wound the other way", Reversed(HoledSphere()), true, -1},
        {"hemisphere", Without(Mesh::Sphere(0.5f, 48, 32), [](Vector3 c) { return c.y > 0; }), false, 0},
        {"box missing half a face", halfBox, false, 0},
        {"quad", Mesh::Quad(), false, 0},
        {"skin patch", Mesh::SkinPatch(1, 1, 0.5f, 64, 64), false, 0},
        {"closed sphere (culled as closed)", Mesh::Sphere(0.5f, 48, 32), false, 0},
        {"holed sphere without normals", noNormals, false, 0},
        {"holed sphere with normals every way", scrambled, false, 0},
    };
    for (auto& c : cases) {
        int outward = 0;
        EXPECT_EQ(GpuMeshes::IsOneSidedShell(*c.mesh, outward), c.oneSided) << c.name;
        if (c.oneSided) {
            EXPECT_EQ(outward, c.outward * sphereOutward) << c.name;
        }
    }
}

// The remembered surface checks tell shells apart by their normals too: the same triangles with
// the normals turned in face the other way.
TEST(MeshCopies, ShellsOfEqualGeometryButOppositeNormalsFaceOppositeWays) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    GpuMeshes copies;
    auto out = HoledSphere(), in = HoledSphere();
    for (auto& n : in->normals) n = n * -1.0f;
    const GpuMeshes::Buffers* a = copies.Get(*out, out);
    const GpuMeshes::Buffers* b = copies.Get(*in, in);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->closed && b->closed);
    EXPECT_EQ(a->outward, -b->outward);
}

// Culling a shell's back faces leaves the picture as it was: the same front, lit the same,
// whatever the winding or a mirroring scale.
TEST(MeshPass, AShellWithASmallHoleLooksLikeTheClosedShape) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> mesh;
        Vector3 scale;
    } cases[] = {
        {"holed sphere", HoledSphere, {1, 1, 1}},
        {"holed sphere wound the other way", [] { return Reversed(HoledSphere()); }, {1, 1, 1}},
        {"mirrored holed sphere", HoledSphere, {-1, 1, 1}},
    };
    auto centre = [](std::shared_ptr<Mesh> mesh, Vector3 scale, bool& culled) {
        engine::testing::Harness h;
        Offscreen gl;
        if (!gl.device) return Color::clear();
        LookAtOrigin({0, 0, -4});
        Solid("Shape", mesh, Color(1, 0.5f, 0.25f, 1), {}, scale);
        h.Step();
        GpuMeshes copies;
        culled = copies.Get(*mesh, mesh)->closed;
        return gl.At(0.5f, 0.5f);
    };
    for (auto& c : cases) {
        bool culled = false, closedCulled = false;
        const Color closed = centre(Mesh::Sphere(0.5f, 48, 32), c.scale, closedCulled);
        if (closed.a == 0) GTEST_SKIP() << "no GL surface on this machine";
        const Color holed = centre(c.mesh(), c.scale, culled);
        EXPECT_TRUE(culled) << c.name << ": its back faces are culled";
        EXPECT_NEAR(holed.r, closed.r, 0.5f / 255) << c.name;
        EXPECT_NEAR(holed.g, closed.g, 0.5f / 255) << c.name;
        EXPECT_NEAR(holed.b, closed.b, 0.5f / 255) << c.name;
    }
}

// Untextured meshes take a program of their own: it must light them exactly as a white texture
// under the same colour would, lit side and shadow side alike.
TEST(MeshPass, AnUntexturedMeshLooksLikeOneWithAWhiteTexture) {
    struct Case {
        const char* name;
        Vector3 camera;
    } cases[] = {{"lit side", {0, 0, -4}}, {"shadow side", {0, 0, 4}}, {"from above", {0.5f, 4, -0.5f}}};
    for (auto& c : cases) {
        Color seen[2];
        for (int textured = 0; textured < 2; ++textured) {
            engine::testing::Harness h;
            Offscreen gl;
            if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
            LookAtOrigin(c.camera);
            GameObject* sun = GameObject::Create("Sun");
            sun->AddComponent<Light>();
            sun->transform()->SetEulerAngles({50, -30, 0});
            MeshRenderer* r = Solid("Shape", Mesh::Sphere(), Color(0.8f, 0.5f, 0.3f, 1));
            if (textured) r->sharedMaterial()->SetMainTexture(Texture2D::Create(4, 4, Color::white(), "white"));
            h.Step();
            seen[textured] = gl.At(0.5f, 0.5f);
        }
        EXPECT_NEAR(seen[0].r, seen[1].r, 0.5f / 255) << c.name;
        EXPECT_NEAR(seen[0].g, seen[1].g, 0.5f / 255) << c.name;
        EXPECT_NEAR(seen[0].b, seen[1].b, 0.5f / 255) << c.name;
        EXPECT_GT(seen[0].r, 0.05f) << c.name << ": lit, not black";
    }
}

// Culling back faces must never hide the front of a shape, whatever its winding or a mirroring
// scale; open shapes stay visible from behind.
TEST(MeshPass, ShapesShowTheirFrontsWhateverTheirWindingOrMirroring) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> mesh;
        Vector3 scale;
        Vector3 camera;
    } cases[] = {
        {"box", [] { return Mesh::Box(); }, {1, 1, 1}, {0, 0, -4}},
        {"box seen from above", [] { return Mesh::Box(); }, {1, 1, 1}, {0.5f, 4, -0.5f}},
        {"mirrored box", [] { return Mesh::Box(); }, {-1, 1, 1}, {0, 0, -4}},
        {"box wound the other way", [] { return Reversed(Mesh::Box()); }, {1, 1, 1}, {0, 0, -4}},
        {"sphere", [] { return Mesh::Sphere(); }, {1, 1, 1}, {0, 0, -4}},
        {"mirrored capsule", [] { return Mesh::Capsule(0.4f, 1.5f); }, {1, -1, 1}, {0, 0, -4}},
        {"quad from the front", [] { return Mesh::Quad(); }, {1, 1, 1}, {0, 0, -4}},
        {"quad from behind", [] { return Mesh::Quad(); }, {1, 1, 1}, {0, 0, 4}},
    };
    for (auto& c : cases) {
        engine::testing::Harness h;
        Offscreen gl;
        if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
        LookAtOrigin(c.camera);
        Solid("Shape", c.mesh(), Color(1, 0, 0, 1), {}, c.scale);
        h.Step();
        EXPECT_TRUE(Reddish(gl.At(0.5f, 0.5f))) << c.name;
    }
}

TEST(MeshPass, ATranslucentSurfaceShowsWhatIsBehindItWhateverTheSceneOrder) {
    struct Case {
        const char* name;
        bool byTexture;  // translucent through its texture (painted with alpha) or its colour
    } cases[] = {{"colour", false}, {"painted texture", true}};
    for (auto& c : cases) {
        engine::testing::Harness h;
        Offscreen gl;
        if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
        LookAtOrigin({0, 0, -4});
        // The pane comes first in the scene, the red box behind it after.
        MeshRenderer* pane = Solid("Pane", Mesh::Quad(2, 2), Color::white(), {0, 0, -1});
        Solid("Behind", Mesh::Box(), Color(1, 0, 0, 1), {0, 0, 1});
        auto tex = Texture2D::Create(8, 8, Color::white(), "pane");
        pane->sharedMaterial()->SetMainTexture(tex);
        h.Step();
        EXPECT_GT(gl.At(0.5f, 0.5f).g, 0.5f) << c.name << ": an opaque white pane hides the box";
        if (c.byTexture) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, Color(1, 1, 1, 0.1f));
        } else {
            pane->sharedMaterial()->SetColor(Color(1, 1, 1, 0.1f));
        }
        Color seen = gl.At(0.5f, 0.5f);
        EXPECT_GT(seen.r, seen.g + 0.1f) << c.name << ": the box shows through the pane";
    }
}

TEST(MeshPass, WhatIsOutOfViewIsNotDrawn) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    LookAtOrigin({0, 0, -4});
    Solid("InView", Mesh::Box(), Color(1, 0, 0, 1));
    Solid("Behind the camera", Mesh::Box(), Color(1, 0, 0, 1), {0, 0, -8});
    Solid("Far aside", Mesh::Box(), Color(1, 0, 0, 1), {40, 0, 0});
    Solid("Half in view", Mesh::Box({4, 1, 1}), Color(0, 1, 0, 1), {2.6f, 0, 0});
    h.Step();
    gl.renderer->RenderFrame();
    EXPECT_EQ(gl.renderer->drawCalls(), 2);
    EXPECT_GT(gl.At(1, 0.5f).g, 0.25f) << "the box reaching into the view is drawn";
}

TEST(MeshPass, ASkinnedShapeIsDrawnWhereItsBonesAreNow) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    LookAtOrigin({0, 0, -4});
    GameObject* body = GameObject::Create("Body");
    GameObject* bone = GameObject::Create("Bone", body);
    auto mesh = Mesh::Box({0.5f, 0.5f, 0.5f});
    mesh->boneWeights.assign(mesh->vertices.size(), BoneWeight{});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {bone->transform()};
    skin->BindToCurrentPose();
    auto m = std::make_shared<Material>();
    m->SetColor(Color(1, 0, 0, 1));
    skin->SetSharedMaterial(m);
    h.Step();
    EXPECT_TRUE(Reddish(gl.At(0.5f, 0.5f)));
    bone->transform()->SetLocalPosition({1, 0, 0});  // +X is to the right of a camera on -Z
    h.Step();
    EXPECT_FALSE(Reddish(gl.At(0.5f, 0.5f))) << "the shape left the middle with its bone";
    EXPECT_TRUE(Reddish(gl.At(0.9f, 0.5f))) << "and is drawn to the right";
}

// The copies of meshes are kept by content: an equal mesh made afresh (a new scene) takes over
// the buffers of a dead one without an upload, equal geometry is checked for closure once, and
// anything that differs is sent and checked again.
TEST(MeshCopies, AnEqualMeshTakesOverADeadOnesBuffersAndADifferentOneIsSentAgain) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    GpuMeshes copies;
    auto first = Mesh::Box({1, 2, 3});
    const GpuMeshes::Buffers* b = copies.Get(*first, first);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->closed);
    EXPECT_EQ(b->boundsMax, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(copies.Get(*first, first), b) << "an unchanged mesh is not sent again";
    EXPECT_EQ(copies.uploads(), 1u);
    first.reset();
    copies.Collect();
    ASSERT_EQ(copies.kept(), 1u);

    auto otherUv = [] {
        auto m = Mesh::Box({1, 2, 3});
        for (auto& uv : m->uv) uv = uv * 0.5f;
        return m;
    };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        size_t uploads, checks, reuses;  // added by drawing it
        Vector3 boundsMax;
    } cases[] = {
        {"equal box", [] { return Mesh::Box({1, 2, 3}); }, 0, 0, 1, {0.5f, 1, 1.5f}},
        {"larger box", [] { return Mesh::Box({2, 2, 3}); }, 1, 1, 0, {1, 1, 1.5f}},
        {"equal shape, other uv", otherUv, 1, 0, 0, {0.5f, 1, 1.5f}},
    };
    for (const Case& c : cases) {
        const size_t uploads = copies.uploads(), checks = copies.surfaceChecks(), reuses = copies.reuses();
        auto mesh = c.make();
        const GpuMeshes::Buffers* got = copies.Get(*mesh, mesh);
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_EQ(copies.uploads() - uploads, c.uploads) << c.name;
        EXPECT_EQ(copies.surfaceChecks() - checks, c.checks) << c.name;
        EXPECT_EQ(copies.reuses() - reuses, c.reuses) << c.name;
        EXPECT_EQ(got->boundsMax, c.boundsMax) << c.name;
        EXPECT_TRUE(got->closed) << c.name;
        EXPECT_EQ(got->indexCount, 36) << c.name;
        mesh.reset();
        copies.Collect();
    }
    // A mesh changed in place is sent again with its new bounds.
    auto moving = Mesh::Box();
    copies.Get(*moving, moving);
    for (auto& v : moving->vertices) v = v * 4.0f;
    moving->MarkChanged();
    const size_t uploads = copies.uploads();
    EXPECT_EQ(copies.Get(*moving, moving)->boundsMax, Vector3(2, 2, 2));
    EXPECT_EQ(copies.uploads(), uploads + 1);
    // Copies no mesh takes over are freed after a few collections.
    moving.reset();
    for (int i = 0; i <= GpuMeshes::kKeepCollections + 1; ++i) copies.Collect();
    EXPECT_EQ(copies.kept(), 0u);
}

// The pose a skinned mesh is baked in changes its vertices every frame; its surface check is read
// from the rest mesh it is baked from, once, however many poses and renderers follow.
TEST(MeshCopies, PosesOfASkinnedMeshShareTheRestMeshsSurfaceCheck) {
    engine::testing::Harness h;
    Offscreen gl;
    if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
    GpuMeshes copies;
    auto rest = Mesh::Sphere(0.5f, 16, 12);
    for (int pose = 0; pose < 3; ++pose) {
        Mesh baked = *rest;  // a new baked copy, as a new renderer makes
        for (auto& v : baked.vertices) v = v + Vector3(0, v.y * 0.1f * static_cast<float>(pose), 0);
        const GpuMeshes::Buffers* b = copies.Get(baked, nullptr, rest.get());
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->closed) << "pose " << pose;
        copies.Collect();
    }
    EXPECT_EQ(copies.surfaceChecks(), 1u);
    // A stand-in that is not the same mesh (other triangles) is not trusted: the mesh is checked itself.
    auto open = Without(Mesh::Sphere(0.5f, 16, 12), [](Vector3 c) { return c.y > 0.2f; });
    const GpuMeshes::Buffers* b = copies.Get(*open, open, rest.get());
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->closed) << "a bowl shows its inside";
    EXPECT_EQ(copies.surfaceChecks(), 2u);
}

// A mesh with coarser triangles draws them in live frames where they stray from its full surface
// by under kMaxCoarseStrayPixels on screen, and all of its triangles close up, scaled up and in a
// photo; coarse triangles that do not fit the mesh are never drawn.
TEST(MeshPass, CoarseTrianglesAreDrawnOnlyWhereTheyCannotBeSeen) {
    auto sphere = [](float error, bool broken) {
        auto m = Mesh::Sphere(0.5f, 24, 16);
        m->coarseTriangles.assign(m->triangles.begin(), m->triangles.begin() + 60);  // 20 triangles
        if (broken) m->coarseTriangles[4] = static_cast<uint32_t>(m->vertices.size());
        m->coarseError = error;
        return m;
    };
    const size_t full = Mesh::Sphere(0.5f, 24, 16)->triangleCount();
    struct Case {
        const char* name;
        float distance, scale, error;
        bool photo, broken;
        size_t drawn;
    } cases[] = {
        {"far", 10, 1, 0.05f, false, false, 20},
        {"near", 1.5f, 1, 0.05f, false, false, full},
        {"far, scaled up", 10, 8, 0.05f, false, false, full},
        {"far, in a photo", 10, 1, 0.05f, true, false, full},
        {"far, coarse triangles out of range", 10, 1, 0.05f, false, true, full},
        {"near, a tiny error", 1.5f, 1, 1e-4f, false, false, 20},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        Offscreen gl;
        if (!gl.device) GTEST_SKIP() << "no GL surface on this machine";
        gl.renderer->Attach(false);
        LookAtOrigin({0, 0, -c.distance});
        Solid("Ball", sphere(c.error, c.broken), Color(1, 0, 0, 1), {}, Vector3::one() * c.scale);
        h.Step();
        if (c.photo) ASSERT_NE(ScreenCapture::CaptureScreenshotAsTexture(), nullptr) << c.name;
        else gl.renderer->RenderFrame();
        EXPECT_EQ(gl.renderer->trianglesLastFrame(), c.drawn) << c.name;
        gl.renderer->Detach();
    }
}
