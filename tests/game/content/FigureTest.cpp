/*
 * Checks the visitor figure from its mesh files up to its animated, skinned body. The fixture
 * tests register the real content, build objects from it by key, step the engine so that loading
 * and animation advance, and then measure the resulting geometry or the camera framing. The mesh
 * file tests write a small valid mesh, damage its bytes in chosen places and expect the reader to
 * give the matching reason. The last test loads from an empty folder and swaps the boy's shared
 * meshes, which it puts back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/testing/Harness.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/CameraAreaData.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/content/ContentValidator.h"
#include "game/content/FigureShape.h"
#include "game/content/VisitorFigure.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

class FigureTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    std::shared_ptr<AreaCatalogData> areas;
    // Loaders and templates must be registered before Make asks for a key. The assertions stop a
    // test here when the content folder yields no templates or no area catalog.
    void SetUp() override {
        ContentLoaders::Register();
        ASSERT_GT(ContentTemplates::Register(TS_CONTENT_DIR), 0);
        areas = AreaCatalogData::LoadFile(fs::path(TS_CONTENT_DIR) / ContentKeys::AreaCatalog());
        ASSERT_TRUE(areas);
    }
    // Loading is asynchronous, so two frames are stepped before the result is read. A failure is
    // recorded but the result is returned all the same, which is why callers assert on the
    // pointer. The caller also destroys the object.
    GameObject* Make(const std::string& key) {
        auto handle = engine::Assets::InstantiateAsync(key);
        h.Step(2);
        EXPECT_TRUE(handle.Succeeded()) << key;
        return handle.Result();
    }
    // Measures the mesh as currently posed, not the shared rest mesh, so movement made by the
    // bones shows up in the box.
    static engine::Bounds WorldBounds(engine::SkinnedMeshRenderer& r) {
        const engine::Mesh& m = r.skinnedMesh();
        const engine::Matrix4x4 w = r.transform()->localToWorldMatrix();
        // Starts inside out, so the first vertex sets both corners. A mesh without vertices would
        // leave it that way.
        engine::Bounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        for (const auto& v : m.vertices) {
            const engine::Vector3 p = w.MultiplyPoint3x4(v);
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
        }
        return b;
    }
};

// The painted skin of every area sits on the body it belongs to: each vertex of the visitor's body
// part, placed at its attachment point on the figure at rest, lies just above the skin.
TEST_F(FigureTest, EveryVisitorBodyPartLiesOnTheFiguresSkin) {
    for (bool girl : {false, true})
        for (const auto& a : girl ? areas->girl : areas->boy) {
            GameObject* part = Make(ContentKeys::VisitorBodyPart(girl, a.area));
            ASSERT_TRUE(part);
            auto* skin = part->transform()->Find("Skin");
            ASSERT_TRUE(skin);
            const auto& mesh = skin->gameObject()->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh;
            // Body part vertices are stored relative to their attachment point, so adding its rest
            // position brings them into the space in which the skin distance is measured.
            const engine::Vector3 attach = VisitorFigure::AttachmentRest(girl, a.attach);
            float worst = 0;
            for (const auto& v : mesh->vertices) {
                const engine::Vector3 p = v + attach;
                // The wanted height above the skin is 0.0018, and the deviation from it is what
                // counts. A vertex at 0.0050 is off by 0.0032 and passes the limit below, while
                // one at 0.0060 is off by 0.0042 and fails.
                worst = std::max(worst, std::abs(figure::SkinDistance(girl, {p.x, p.y, p.z}) - 0.0018f));
            }
            EXPECT_LT(worst, 0.004f) << (girl ? "girl" : "boy") << " area " << a.area << " (" << a.name << ")";
            GameObject::DestroyImmediate(part);
        }
}

TEST_F(FigureTest, TheFigureIsOneSmoothSkinnedBodyWithHeadHandsAndClothes) {
    for (bool girl : {false, true}) {
        GameObject* v = Make(ContentKeys::VisitorTemplate(girl));
        ASSERT_TRUE(v);
        // The body sits beside the bones under Model, while the head and hand parts checked below
        // hang from their bones and so are looked up by the full bone path.
        auto* body = v->transform()->Find("Model/Body");
        ASSERT_TRUE(body) << "the generated figure, not the stand-in";
        auto* r = body->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(r && r->sharedMesh);
        EXPECT_TRUE(r->sharedMesh->IsValid());
        EXPECT_GT(r->sharedMesh->vertexCount(), 3000u);
        for (const char* part : {"Head_Skin", "Eye_L", "Eye_R", "Brows", "Lips", "Teeth"})
            EXPECT_TRUE(v->transform()->Find(std::string("Model/Hips/Spine/Chest/Neck/Head/") + part)) << part;
        EXPECT_TRUE(v->transform()->Find("Model/Hips/Spine/Chest/Arm_L/Forearm_L/Hand_L/Hand_Skin_L"));
        GameObject::DestroyImmediate(v);
    }
}

// The animations move the body itself: the walk carries it from the door to the table, sitting
// lowers the hips onto the bench behind the standing place.
TEST_F(FigureTest, WalkingAndSittingMoveTheBody) {
    GameObject* v = Make(ContentKeys::VisitorTemplate(true));
    ASSERT_TRUE(v);
    v->SetActive(true);
    auto* body = v->transform()->Find("Model/Body")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    auto* animator = v->transform()->Find("Model")->gameObject()->GetComponent<engine::Animator>();
    // Lets the animator pose the figure at the door before the first measurement.
    h.Step(3);  // frames
    const engine::Vector3 door = VisitorFigure::DoorPlace();
    EXPECT_NEAR(WorldBounds(*body).center().x, door.x, 0.25f);
    animator->SetTrigger("WalkToTable");
    h.Step(30);
    // Taken partway through the walk, so the test sees the body under way and not just its final
    // place.
    const float early = WorldBounds(*body).center().x;
    // Enough further frames for the walk to finish. The standing place at the table is the origin,
    // hence the zeros expected for x and z.
    h.Step(240);
    const engine::Bounds standing = WorldBounds(*body);
    EXPECT_LT(early, door.x - 0.05f) << "the body moves while walking";
    EXPECT_NEAR(standing.center().x, 0, 0.08f);
    EXPECT_NEAR(standing.center().z, 0, 0.12f);
    animator->SetTrigger("SitDown");
    h.Step(120);
    const engine::Bounds sitting = WorldBounds(*body);
    // Compares the top of the box, since the feet stay low in both poses and the bottom would tell
    // little.
    EXPECT_LT(sitting.max.y, standing.max.y - 0.3f) << "the trunk lowers onto the bench";
    EXPECT_LT(sitting.center().z, standing.center().z - 0.1f) << "onto the bench behind the standing place";
    GameObject::DestroyImmediate(v);
}

TEST_F(FigureTest, TheGeneratedFramingPassesAndAMisframedCameraIsNamed) {
    const std::string key = ContentKeys::CameraAsset(false, 0, false);
    auto asset = CameraAreaData::LoadFile(fs::path(TS_CONTENT_DIR) / key);
    ASSERT_TRUE(asset);
    // The unchanged camera must give no findings; otherwise the single findings expected below
    // could not be put down to the changes made to it.
    EXPECT_TRUE(ContentValidator::CheckFraming(*areas, *asset, false, false, key).empty());
    struct Case {
        const char* what;
        engine::Vector3 position;
        const char* expect;
    };
    // The first case moves the camera sideways but keeps its angles, so the view slides off the
    // area. The second puts it within the body itself.
    const Case cases[] = {{"aimed beside the area", asset->_cameraPositions[0] + engine::Vector3{0.6f, 0, 0}, "area 1 (Chest) is not inside the frame"},
                          {"set inside the chest", {0, 1.3f, 0.05f}, "the camera stands inside the figure"}};
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so faults do not add up and exactly one finding is
        // expected.
        CameraAreaData bad = *asset;
        bad._cameraPositions[0] = c.position;
        auto v = ContentValidator::CheckFraming(*areas, bad, false, false, key);
        ASSERT_EQ(v.size(), 1u) << c.what;
        EXPECT_NE(v[0].what.find(c.expect), std::string::npos) << c.what << ": " << v[0].what;
    }
    // A camera behind the figure looking at a chest area sees the back first.
    CameraAreaData behind = *asset;
    behind._cameraPositions[0] = {0, 1.3f, -0.9f};
    // The angles are replaced along with the position, so that the finding comes from the body
    // blocking the view and not from angles chosen for another place.
    behind._panValues[0] = 0;
    behind._tiltValues[0] = 0;
    auto v = ContentValidator::CheckFraming(*areas, behind, false, false, key);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].what.find("hidden"), std::string::npos) << v[0].what;
}

TEST(FigureMeshFileTest, DamagedFilesAreRefusedWithTheReason) {
    const fs::path dir = fs::temp_directory_path() / "figure_mesh_test";
    fs::create_directories(dir);
    figure::MeshData good;
    // One triangle, the smallest useful mesh: three numbers per vertex for positions and normals,
    // two for texture coordinates.
    good.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    good.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    good.uvs = {0, 0, 1, 0, 0, 1};
    good.indices = {0, 1, 2};
    ASSERT_TRUE(figure::WriteMeshFile(dir / "good.mesh", good));
    auto back = figure::ReadMeshFile(dir / "good.mesh");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->indices, good.indices);
    EXPECT_EQ(back->positions, good.positions);

    std::ifstream in(dir / "good.mesh", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    std::string badIndex = bytes;
    // Without a coarser level the file ends with its triangle indices, four bytes each with the
    // low byte first. Setting the low byte of the last one turns index 2 into 9, while the valid
    // range is 0 to 2.
    badIndex[badIndex.size() - 4] = 9;  // the last index points past the three vertices
    // Cutting six bytes removes one index and half of another, so the file ends in the middle of a
    // value.
    const Case cases[] = {{"missing", "", "is missing"},
                          {"not a mesh", "PNG....", "is not a mesh file"},
                          {"cut short", bytes.substr(0, bytes.size() - 6), "is cut short"},
                          {"index out of range", badIndex, "out of range"}};
    for (const auto& c : cases) {
        const fs::path f = dir / (std::string(c.name) + ".mesh");
        // Empty content means that no file is written, which is how the missing case gets its
        // missing file.
        if (!c.content.empty()) std::ofstream(f, std::ios::binary) << c.content;
        std::string why;
        EXPECT_FALSE(figure::ReadMeshFile(f, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    fs::remove_all(dir);
}

// A mesh's coarser level travels after its triangles; a file without one reads as before, and a
// damaged level refuses the file like any other damage.
TEST(FigureMeshFileTest, TheCoarserLevelIsReadBackAndADamagedOneRefused) {
    const fs::path dir = fs::temp_directory_path() / "figure_mesh_coarse_test";
    fs::create_directories(dir);
    // A square of four corners and two triangles. Its coarser level is the first triangle alone
    // and uses the same vertices, so it needs no vertex data of its own.
    figure::MeshData m;
    m.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.coarseIndices = {0, 1, 2};
    m.coarseError = 0.004f;
    ASSERT_TRUE(figure::WriteMeshFile(dir / "coarse.mesh", m));
    auto back = figure::ReadMeshFile(dir / "coarse.mesh");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->indices, m.indices);
    EXPECT_EQ(back->coarseIndices, m.coarseIndices);
    EXPECT_FLOAT_EQ(back->coarseError, 0.004f);

    std::ifstream in(dir / "coarse.mesh", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The section takes 28 bytes at the end of the file. Within it the count starts at byte 8, the
    // error at 12 and the indices at 16, and the damaged cases rely on these offsets.
    const size_t section = bytes.size() - 3 * 4 - 4 - 4 - 8;  // magic, count, error, three indices
    // Stops the test if the layout has moved, since the edits below would then hit the wrong
    // bytes.
    ASSERT_EQ(bytes.substr(section, 8), "COARSE01");
    // Overwrites bytes in place and keeps the file's length, so a refusal comes from the changed
    // value and not from a shifted or shortened file.
    auto with = [&](size_t at, std::string part) { return bytes.substr(0, at) + part + bytes.substr(at + part.size()); };
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Each value breaks one rule. A count of 9 exceeds the 6 full indices; 2 is small enough but
    // not a multiple of three; index 4 is one past the last of the four vertices. Three stray
    // bytes are too few to hold the eight-byte section mark.
    struct Case {
        const char* name;
        std::string content;
        const char* reason;  // empty: read, without a coarser level
    } cases[] = {
        {"no coarser level", bytes.substr(0, section), ""},
        {"unknown data after the triangles", with(section, "SOMETHIN"), "unknown data"},
        {"a few stray bytes", bytes.substr(0, section + 3), "cut short"},
        {"coarse indices cut short", bytes.substr(0, bytes.size() - 2), "cut short"},
        {"more coarse indices than full ones", with(section + 8, u32(9)), "impossible counts"},
        {"a count not of triangles", with(section + 8, u32(2)), "impossible counts"},
        {"an error that is not a number", with(section + 12, f32(NAN)), "impossible counts"},
        {"a negative error", with(section + 12, f32(-1)), "impossible counts"},
        {"a coarse index out of range", with(bytes.size() - 4, u32(4)), "out of range"},
    };
    for (const auto& c : cases) {
        const fs::path f = dir / "case.mesh";
        std::ofstream(f, std::ios::binary | std::ios::trunc) << c.content;
        std::string why;
        auto read = figure::ReadMeshFile(f, &why);
        // An empty reason marks the case that must be read successfully; the refusal checks after
        // this block do not apply to it.
        if (!*c.reason) {
            ASSERT_TRUE(read) << c.name << ": " << why;
            EXPECT_TRUE(read->coarseIndices.empty()) << c.name;
            EXPECT_EQ(read->indices, m.indices) << c.name;
            continue;
        }
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    fs::remove_all(dir);
}

// A content folder without the figure's meshes: one log line per missing part, and the visitor
// is still built (as a stand-in) with its variants in place.
TEST(FigureStandInTest, MissingMeshesAreLoggedAndTheStandInIsBuilt) {
    engine::testing::Harness h;
    const fs::path empty = fs::temp_directory_path() / "figure_missing_content";
    fs::create_directories(empty);
    // The boy's meshes are shared state outside this test. They are kept here because the load
    // from the empty folder affects them, and UseMeshes hands them back at the end for tests that
    // run later.
    const auto saved = VisitorFigure::MeshesOf(false);
    EXPECT_EQ(VisitorFigure::LoadMeshes(empty.string(), false), 0);
    // The count must equal the number of parts, so neither a silent part nor a repeated message
    // passes.
    EXPECT_EQ(h.LogCount("Visitor figure: '"), figure::Parts(false).size());
    GameObject* root = GameObject::Create("Boy_Visitor");
    VisitorFigure::Build(*root, false);
    auto* fig = root->GetComponent<VisitorFigure>();
    ASSERT_TRUE(fig);
    EXPECT_EQ(fig->_hairType.size(), 7u);
    EXPECT_EQ(fig->_bodyPartWithTattooParents.size(), 9u);
    EXPECT_TRUE(root->transform()->Find("Model"));
    VisitorFigure::UseMeshes(false, saved);
    GameObject::DestroyImmediate(root);
    fs::remove_all(empty);
}

}  // namespace
