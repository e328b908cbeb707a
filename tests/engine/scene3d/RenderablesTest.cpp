/*
 * Checks the things a scene draws: materials, meshes, skinning, sprites, textures and their
 * loading by key. The material tests follow one shared material through renderers that either keep
 * it or take a copy. The mesh tests compare geometry with facts that can be worked out by hand,
 * and the loading tests write real files and step the harness until the requests finish.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SceneLoaders.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Material, ARenderersOwnMaterialIsCopiedOnFirstUseAndLeavesTheSharedOneAlone) {
    engine::testing::Harness h;
    auto shared = std::make_shared<Material>("Unlit", "Dirt");
    shared->SetColor({1, 1, 1, 0.2f});
    auto* r1 = GameObject::Create("Dirt1")->AddComponent<MeshRenderer>();
    auto* r2 = GameObject::Create("Dirt2")->AddComponent<MeshRenderer>();
    r1->SetSharedMaterial(shared);
    r2->SetSharedMaterial(shared);

    // Asking for material() is what makes the copy, and sharedMaterial() reads without making one.
    // Code that only wants to look should use the latter, or the renderer stops following the
    // shared material.
    Material* own = r1->material();
    EXPECT_EQ(r1->material(), own) << "the same copy on later calls";
    own->SetColor({1, 1, 1, 0.7f});
    EXPECT_FLOAT_EQ(shared->color().a, 0.2f);
    EXPECT_FLOAT_EQ(r2->sharedMaterial()->color().a, 0.2f);
    EXPECT_EQ(r1->sharedMaterial().get(), own) << "the renderer now draws its copy";

    shared->SetColor("_Tint", Color::red());  // a change to the shared one reaches the sharers only
    EXPECT_EQ(r2->sharedMaterial()->GetColor("_Tint"), Color::red());
    // The copy was taken before the tint was set, so it does not have the property at all.
    EXPECT_FALSE(own->HasProperty("_Tint"));

    // A cloned object with an own material gets an own copy, not the original's.
    auto* copy = GameObject::Instantiate(r1->gameObject())->GetComponent<MeshRenderer>();
    ASSERT_TRUE(copy->hasInstanceMaterial());
    EXPECT_NE(copy->material(), own);
    EXPECT_FLOAT_EQ(copy->material()->color().a, 0.7f);
}

TEST(Material, UnsetPropertiesReadTheirDefaults) {
    Material m;
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.mainTexture(), nullptr);
    // The second argument is the value returned when the property is not set.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness", 0.5f), 0.5f);
    auto tex = Texture2D::Create(2, 2, Color::red());
    m.SetMainTexture(tex);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
}

TEST(Mesh, EveryBuilderMakesValidGeometryWithOutwardNormals) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Reference point that the normals must face away from. The flat shapes have no inside, so
        // theirs lies off the surface along +Z, while the closed solids use the origin.
        Vector3 centre;
    } cases[] = {
        {"quad", Mesh::Quad(2, 1), {0, 0, 1}},
        {"box", Mesh::Box({1, 2, 3}), {}},
        {"sphere", Mesh::Sphere(0.5f), {}},
        {"capsule", Mesh::Capsule(0.25f, 2), {}},
        {"skin patch", Mesh::SkinPatch(1, 1, 0.8f), {0, 0, 0.8f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh->IsValid());
        ASSERT_GT(c.mesh->triangleCount(), 0u);
        ASSERT_EQ(c.mesh->normals.size(), c.mesh->vertexCount());
        // The winding agrees with the stored normals and they point away from the inside.
        Mesh wound = *c.mesh;
        // Rebuilds the normals from the triangle winding on a copy, so the stored ones stay
        // available for comparison. A triangle wound the wrong way gives a normal opposed to the
        // stored one and a negative dot product.
        wound.RecalculateNormals();
        for (size_t i = 0; i < c.mesh->triangles.size(); i += 3) {
            uint32_t a = c.mesh->triangles[i];
            EXPECT_GT(Vector3::Dot(wound.normals[a], c.mesh->normals[a]), 0.0f);
        }
        for (size_t v = 0; v < c.mesh->vertexCount(); ++v) {
            // A vertex lying on the reference point has no outward direction to compare with.
            if ((c.mesh->vertices[v] - c.centre).sqrMagnitude() <= 1e-6f) continue;
            // Zero is allowed because a normal may be at right angles to the line from the centre,
            // and the small negative margin absorbs rounding.
            EXPECT_GE(Vector3::Dot(c.mesh->normals[v], c.mesh->vertices[v] - c.centre), -1e-4f);
        }
    }
    Bounds b = Mesh::Capsule(0.25f, 2)->bounds();
    // The height of 2 includes the round caps, and the width is twice the radius of 0.25.
    EXPECT_NEAR(b.size().y, 2, 1e-4);
    EXPECT_NEAR(b.size().x, 0.5f, 1e-3);
}

TEST(SkinnedMesh, VerticesFollowTheirBonesByWeight) {
    engine::testing::Harness h;
    auto* body = GameObject::Create("Arm");
    auto* upper = GameObject::Create("Upper", body);
    auto* lower = GameObject::Create("Lower", upper);
    lower->transform()->SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    // The vertices lie halfway up the upper bone, half a unit past the elbow at y = 1, and on the
    // elbow itself, where both bones share the weight equally.
    mesh->vertices = {{0, 0.5f, 0}, {0, 1.5f, 0}, {0, 1, 0}};
    mesh->boneWeights = {BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}, BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}},
                         BoneWeight{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}};
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {upper->transform(), lower->transform()};
    // Binding takes the present pose as the rest pose, so it has to come after the bones are
    // placed and before the elbow bends.
    skin->BindToCurrentPose();
    EXPECT_EQ(skin->skinnedMesh().vertices[1], mesh->vertices[1]) << "at the bind pose nothing moves";

    lower->transform()->SetLocalEulerAngles({0, 0, 90});  // bend the elbow: +Y turns towards -X
    const Mesh& bent = skin->skinnedMesh();
    EXPECT_NEAR(bent.vertices[0].y, 0.5f, 1e-5) << "the upper bone did not move";
    // The vertex sits (0, 0.5) from the elbow. A quarter turn makes that (-0.5, 0), and adding the
    // elbow at (0, 1) gives (-0.5, 1).
    EXPECT_NEAR(bent.vertices[1].x, -0.5f, 1e-5);
    EXPECT_NEAR(bent.vertices[1].y, 1.0f, 1e-5);
    body->transform()->SetPosition({5, 0, 0});  // moving the whole object moves nothing relative to it
    EXPECT_NEAR(skin->skinnedMesh().vertices[1].x, -0.5f, 1e-5);
}

TEST(SpriteRenderer, ItsSizeIsTheSpriteInWorldUnits) {
    engine::testing::Harness h;
    auto* r = GameObject::Create("Border")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->size(), Vector2(0, 0));
    r->sprite = Sprite::Create(Texture2D::Create(200, 50, Color::white()));
    // 200 by 50 pixels become 2 by 0.5 units, which is 100 pixels to a unit.
    EXPECT_EQ(r->size(), Vector2(2, 0.5f));
}

TEST(SceneLoaders, TexturesAndSpritesLoadFromPngByKey) {
    // The process id keeps test processes running side by side out of each other's directory.
    fs::path content = fs::temp_directory_path() / ("ts-scene-content-" + std::to_string(::getpid()));
    fs::create_directories(content / "Textures");
    Image img(3, 2);
    // Only the last column of the second row is coloured, so a flipped or mirrored image would
    // fail the pixel check below.
    img.at(2, 1)[0] = 255;
    img.at(2, 1)[3] = 255;
    ASSERT_TRUE(PngCodec::WriteFile(content / "Textures" / "Splat.png", img));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(content / "Textures" / "Broken.png") << "not a png";
    engine::testing::Harness::Options o;
    // The content directory is passed at construction, so the options must be filled in before the
    // harness exists.
    o.contentDir = content;
    engine::testing::Harness h(o);
    RegisterSceneLoaders();
    RegisterSceneLoaders();  // twice is harmless

    auto tex = Assets::LoadAssetAsync<Texture2D>("Textures/Splat.png");
    auto sprite = Assets::LoadAssetAsync<Sprite>("Textures/Splat.png");
    auto broken = Assets::LoadAssetAsync<Texture2D>("Textures/Broken.png");
    h.Step(2);
    ASSERT_TRUE(tex.Succeeded());
    EXPECT_EQ(tex.Result()->width(), 3);
    EXPECT_EQ(tex.Result()->GetPixel(2, 1), Color::red());
    ASSERT_TRUE(sprite.Succeeded());
    EXPECT_EQ(sprite.Result()->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    fs::remove_all(content);
}

}  // namespace

namespace {

TEST(Texture2D, PngBytesRoundTripAndBrokenBytesKeepTheContent) {
    engine::testing::Harness h;
    auto tex = Texture2D::Create(3, 2, Color::red(), "body_part_for_tattoo");
    tex->SetPixel(1, 1, Color::blue());
    auto png = tex->EncodeToPng();
    ASSERT_TRUE(png);
    // Starts with another size on purpose, because loading has to take the size from the PNG as
    // well as the pixels.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadPng(*png));
    EXPECT_EQ(back.image().pixels, tex->image().pixels);
    // The first 40 bytes cut the PNG off early. The load must fail without touching the pixels and
    // log one line that names the texture.
    EXPECT_FALSE(tex->LoadPng(png->substr(0, 40)));
    EXPECT_EQ(tex->GetPixel(1, 1), Color::blue());
    EXPECT_EQ(h.LogCount("body_part_for_tattoo"), 1u);
}

}  // namespace
