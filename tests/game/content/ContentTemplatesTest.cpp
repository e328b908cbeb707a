/*
 * Builds objects from the generated content and checks that they have the structure the game code
 * reaches into. The fixture registers the loaders and templates before each test, and Make turns a
 * key into an instance by requesting it and stepping the harness. The tests then walk the
 * instance: the visitor's variant lists and bones, the paint texture of a work model, the paths
 * and layers of a tattoo. The body part test goes round the templates and builds each patch
 * directly, to measure its mesh against the figure's skeleton. The last test loads assets by key
 * and looks at how failures show up on the handles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/spline/SplinePath.h"
#include "engine/testing/Harness.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/content/ContentValidator.h"
#include "game/content/DesignData.h"
#include "game/content/FigureShape.h"
#include "game/content/VisitorFigure.h"

using engine::GameObject;

namespace {

class ContentTemplatesTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override {
        ContentLoaders::Register();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // nothing registered.
        ASSERT_GT(ContentTemplates::Register(TS_CONTENT_DIR), 0);
    }
    // Instantiation is asynchronous, so the harness has to step before the handle is read. A
    // failure is recorded but does not stop the test, which is why callers still check the pointer
    // they get.
    GameObject* Make(const std::string& key) {
        auto handle = engine::Assets::InstantiateAsync(key);
        h.Step(2);
        EXPECT_TRUE(handle.Succeeded()) << key;
        return handle.Result();
    }
};

TEST_F(ContentTemplatesTest, EveryKeyTheGameBuildsHasATemplate) {
    ContentValidator::Options o;
    // The template check is an option of the validator. It looks for registered templates, so it
    // depends on the registration done in SetUp.
    o.checkTemplates = true;
    auto v = ContentValidator::Run(TS_CONTENT_DIR, o);
    std::string list;
    for (const auto& x : v) list += x.key + ": " + x.what + "\n";
    EXPECT_TRUE(v.empty()) << list;
}

TEST_F(ContentTemplatesTest, VisitorsCarryTheVariantsAndColoursTheDressingIndexes) {
    struct Case {
        bool girl;
        size_t hair, attach;
    };
    // Hair variants and attachment points must match exactly, 4 and 11 for the girl, 7 and 9 for
    // the boy. The glasses and accessory colours below only have a lower limit, so more of them
    // may be added.
    for (Case c : {Case{true, 4, 11}, Case{false, 7, 9}}) {
        GameObject* v = Make(ContentKeys::VisitorTemplate(c.girl));
        ASSERT_TRUE(v);
        auto* fig = v->GetComponent<VisitorFigure>();
        ASSERT_TRUE(fig);
        EXPECT_EQ(fig->_hairType.size(), c.hair);
        EXPECT_EQ(fig->_bodyPartWithTattooParents.size(), c.attach);
        EXPECT_EQ(fig->_legsType.size(), 3u);
        EXPECT_GE(fig->_glassesType.size(), 4u);
        EXPECT_GE(fig->_glassesColor.size(), 7u);
        EXPECT_GE(fig->_accessoryColor.size(), 3u);
        // Checked before it is followed: the next step climbs from this part to the root of its
        // hierarchy.
        ASSERT_TRUE(fig->_torsoType[0].get());
        // The references point into the instance, not into the template.
        EXPECT_EQ(fig->_torsoType[0]->transform()->root()->gameObject(), v);
        // The dressing gives the bare legs' own skinned renderer the skin material, and a mohawk
        // material to the hair variant's own renderer.
        auto* legs = fig->_legsType[0]->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(legs && legs->sharedMesh);
        EXPECT_TRUE(legs->sharedMesh->IsValid());
        EXPECT_EQ(legs->sharedMaterial(), fig->_skinMaterial);
        EXPECT_EQ(legs->bones.size(), size_t(figure::BoneCount));
        EXPECT_TRUE(legs->bones[0].get());
        for (const auto& hair : fig->_hairType) EXPECT_TRUE(hair->GetComponent<engine::MeshRenderer>()) << hair->name();
        // The animator is on the first child of the visitor, not on its root.
        auto* animator = v->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        animator->SetTrigger("SitDown");
        h.Step(30);
        // After 30 steps the sitting movement may still be playing or may have passed into the
        // seated state, so either name is accepted.
        EXPECT_TRUE(animator->currentStateName() == "SitDown" || animator->currentStateName() == "SittingOnChair")
            << animator->currentStateName();
    }
}

// Two instances of one key must not share a texture, or painting on one would show on the other.
// The models arrive inactive, and only the first is switched on.
TEST_F(ContentTemplatesTest, WorkModelsPaintTheirOwnTexture) {
    GameObject* a = Make(ContentKeys::WorkModel(false, 5, true));
    GameObject* b = Make(ContentKeys::WorkModel(false, 5, true));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->activeSelf());
    a->SetActive(true);
    auto* pa = a->GetComponent<engine::PaintableTexture>();
    auto* pb = b->GetComponent<engine::PaintableTexture>();
    ASSERT_TRUE(pa && pb);
    EXPECT_NE(pa->texture(), pb->texture());
    // Matching the visitor's skin changes the clean content, so clearing keeps the tone.
    engine::Image skin(4, 4);
    // A pixel is four bytes, red, green, blue and alpha, hence the step of 4. The whole image gets
    // a single opaque tone, so it does not matter which point of it is sampled.
    for (size_t i = 0; i < skin.pixels.size(); i += 4) {
        skin.pixels[i] = 90;
        skin.pixels[i + 1] = 60;
        skin.pixels[i + 2] = 40;
        skin.pixels[i + 3] = 255;
    }
    ContentTemplates::MatchSkin(*pa, skin);
    pa->Clear();
    // Pixels read back as 0 to 1, so the red of 90 should appear as 90 / 255, about 0.353. Had
    // MatchSkin only painted over the texture, Clear would have removed the tone.
    EXPECT_NEAR(pa->texture()->GetPixel(10, 10).r, 90 / 255.0f, 0.01f);
    auto* r = a->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(r && r->material());
    // The renderer must show this instance's own texture, otherwise strokes would be painted but
    // not seen.
    EXPECT_EQ(r->material()->mainTexture(), pa->texture());
}

// The distance from p to the segment a-b.
float ToSegment(figure::V3 p, figure::V3 a, figure::V3 b) {
    // t is how far along a-b the nearest point lies, clamped so that it stays between the ends.
    // With a = (0,0,0), b = (2,0,0) and p = (3,1,0) it is 6 / 4 = 1.5, cut to 1, so the distance
    // is taken to b and is about 1.41. The 1e-9 avoids dividing by zero when a and b coincide, and
    // the result is then the distance to a.
    const figure::V3 ab = b - a;
    const float t = std::clamp(figure::Dot(p - a, ab) / std::max(1e-9f, figure::Dot(ab, ab)), 0.0f, 1.0f);
    return figure::Length(p - (a + ab * t));
}

TEST_F(ContentTemplatesTest, VisitorBodyPartsStayOnTheirAreaAndOffTheHandsBesideIt) {
    auto areas = AreaCatalogData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::AreaCatalog());
    ASSERT_TRUE(areas);
    for (bool girl : {false, true}) {
        const auto& bones = figure::Skeleton(girl);
        // The forearms and the hanging hands, as segments in the figure's rest space.
        std::vector<std::pair<figure::V3, figure::V3>> limbs;
        // Two segments for each arm: from the forearm bone to the wrist, then 0.17 straight down
        // from the wrist for the hand.
        for (auto [fore, hand] : {std::pair{figure::Forearm_L, figure::Hand_L}, std::pair{figure::Forearm_R, figure::Hand_R}}) {
            const figure::V3 wrist = bones[hand].position;
            limbs.push_back({bones[fore].position, wrist});
            limbs.push_back({wrist, wrist + figure::V3{0, -0.17f, 0}});
        }
        for (const auto& area : girl ? areas->girl : areas->boy) {
            const std::string which = std::string(girl ? "girl" : "boy") + " area " + std::to_string(area.area) + " (" + area.name + ")";
            const figure::AreaFrame f = figure::FrameArea(girl, {area.at.x, area.at.y, area.at.z});
            // Measured from the area's centre before anything is built. It decides further down
            // whether this area is far enough from the arms for the clearance rule to apply.
            float centreToLimb = 1e9f;
            for (auto [a, b] : limbs) centreToLimb = std::min(centreToLimb, ToSegment(f.centre, a, b));
            GameObject* root = GameObject::Create("BodyPart_" + std::to_string(area.area));
            ContentTemplates::BuildBodyPart(*root, girl, area, false, true);
            auto* filter = root->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
            ASSERT_TRUE(filter && filter->sharedMesh) << which;
            // The mesh is stored relative to its attachment point. Adding the point's rest
            // position brings the vertices back to the space the limb segments are in; without it
            // the distances would mean nothing.
            const engine::Vector3 attach = VisitorFigure::AttachmentRest(girl, area.attach);
            // Both start at values that the first vertex can only lower or match, since the dot
            // product of two unit vectors is at most 1.
            float nearestLimb = 1e9f, mostTurned = 1;
            for (size_t i = 0; i < filter->sharedMesh->vertices.size(); ++i) {
                const engine::Vector3 v = filter->sharedMesh->vertices[i] + attach;
                const engine::Vector3 n = filter->sharedMesh->normals[i];
                for (auto [a, b] : limbs) nearestLimb = std::min(nearestLimb, ToSegment({v.x, v.y, v.z}, a, b));
                // Keeps the normal that turns furthest from the area's own. A dot of 1 is the same
                // direction and 0 a right angle, so the limit of -0.2 allows about 101 degrees.
                mostTurned = std::min(mostTurned, figure::Dot({n.x, n.y, n.z}, f.normal));
            }
            // Skin facing away from the area is another body part the patch has wrapped onto.
            EXPECT_GT(mostTurned, -0.2f) << which;
            // An area away from the arms keeps every point of its patch off the forearm and hand
            // (a limb is at most about 4 cm thick about its axis).
            if (centreToLimb > 0.08f) {
                // An area centred within 0.08 of a limb skips this check, because its patch may
                // properly lie on the arm itself.
                EXPECT_GT(nearestLimb, 0.045f) << which;
            }
            // Destroyed at once, so the patches do not pile up in the scene over both figures.
            engine::Object::DestroyImmediate(root);
        }
    }
}

TEST_F(ContentTemplatesTest, TattooAndOutlineTemplatesFollowTheirDesign) {
    auto design = DesignData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::DesignData("butterfly"));
    ASSERT_TRUE(design);
    // Pack 4 tattoo 12 is the butterfly, skin type 3: a double tattoo with a two-part outline.
    GameObject* t = Make(ContentKeys::TattooTemplate(4, 12));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->activeSelf());
    auto* contour = t->transform()->Find("Contour");
    ASSERT_TRUE(contour);
    ASSERT_EQ(contour->childCount(), design->paths.size());
    int transitions = 0;
    for (size_t i = 0; i < contour->childCount(); ++i) {
        auto* path = contour->GetChild(i)->gameObject()->GetComponent<engine::SplinePath>();
        ASSERT_TRUE(path);
        // Adds 1 for each trigger named "transition". The total is taken over all paths, since the
        // design fixes how many there are in all.
        for (const auto& tr : path->Group("contour").triggers) transitions += tr.name == "transition";
    }
    EXPECT_EQ(transitions, int(design->paths.size()) - 1);
    auto* layer = t->transform()->Find("Layers/Layer_1");
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->Find("Counter_2"));  // the second part of a double tattoo's layer
    EXPECT_TRUE(layer->Find("Sketch/Sketch_2"));

    GameObject* o = Make(ContentKeys::TattooOutline(4, 12, 3));
    ASSERT_TRUE(o);
    // With a two-part outline the root draws nothing itself; each part has its own child with a
    // sprite.
    EXPECT_FALSE(o->GetComponent<engine::SpriteRenderer>());
    ASSERT_EQ(o->transform()->childCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        auto* sr = o->transform()->GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sr && sr->sprite);
        EXPECT_EQ(sr->color.a, 0);  // faded in by the game
    }
}

TEST_F(ContentTemplatesTest, ContentLoadsByKeyAndABrokenFileFailsItsHandle) {
    // All four loads are requested before the harness steps, so the failures also have to leave
    // the loads beside them alone.
    auto mat = engine::Assets::LoadAssetAsync<engine::Material>(ContentKeys::Mohawk(3));
    auto design = engine::Assets::LoadAssetAsync<DesignData>(ContentKeys::DesignData("rose"));
    auto missing = engine::Assets::LoadAssetAsync<DesignData>(ContentKeys::DesignData("no_such_design"));
    // The catalogue exists and is valid JSON but has the shape of another type. It is the file
    // behind the "is malformed" line expected below.
    auto wrong = engine::Assets::LoadAssetAsync<DesignData>(ContentKeys::PackCatalog());
    h.Step(2);
    ASSERT_TRUE(mat.Succeeded());
    EXPECT_TRUE(mat.Result()->mainTexture());
    ASSERT_TRUE(design.Succeeded());
    EXPECT_EQ(design.Result()->id, "rose");
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_FALSE(wrong.Succeeded());
    EXPECT_TRUE(h.LogContains("is malformed"));
}

}  // namespace
