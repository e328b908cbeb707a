/*
 * Checks which work model and which body part belong to a confirmed area, and how painted skin
 * passes between them. The key tests call static lookups directly; the fixture's event tests
 * confirm an area through the browsing and raise the tattoo number so that the selector loads its
 * work model, while a visitor loads the matching part on an event of its own. Loads take frames,
 * so a test steps the harness before reading a result. The last test leaves these events aside,
 * fixes the catalog's parts to a posed figure and measures their distance from its skin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/ForcedDraws.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/ContentKeys.h"
#include "game/content/VisitorFigure.h"
#include "game/core/EventBus.h"
#include "game/visitor/VisitorComponents.h"
#include "game/visitor/VisitorSkinSelector.h"
#include "StagesTestSupport.h"

using engine::GameObject;
using stages_test::AreaSelectionScene;

namespace {

// A tattooSkinType of 2 stands for a big tattoo and picks the file ending in _1 if the area has
// one: girl area 15 gives 15_1 with type 2 and 15 with type 1, while girl area 17 stays 17 even
// with type 2.
struct KeyCase {
    bool girl;
    int area;
    int tattooSkinType;
    const char* ending;
};

TEST(TattooAreaSelectorKeys, BigTattoosTakeTheAlternativeModelOnlyWhereOneExists) {
    const KeyCase cases[] = {
        {true, 17, 2, "Body_For_Tattoo/Girl/17.prefab"},   {true, 15, 2, "Body_For_Tattoo/Girl/15_1.prefab"},
        {true, 15, 1, "Body_For_Tattoo/Girl/15.prefab"},   {true, 26, 2, "Body_For_Tattoo/Girl/26_1.prefab"},
        {true, 1, 2, "Body_For_Tattoo/Girl/1.prefab"},     {false, 5, 2, "Body_For_Tattoo/Boy/5_1.prefab"},
        {false, 5, 0, "Body_For_Tattoo/Boy/5.prefab"},     {false, 1, 2, "Body_For_Tattoo/Boy/1_1.prefab"},
        {false, 15, 2, "Body_For_Tattoo/Boy/15.prefab"},
    };
    for (const auto& c : cases) {
        const std::string key = TattooAreaSelector::BodyForTattooKey(c.girl, c.area, c.tattooSkinType);
        EXPECT_EQ(key, std::string("Assets/AddressableAssetsResources/Game/Prefabs/") + c.ending);
        // WorkModel is told whether to take the alternative, and for a big tattoo that depends
        // just on whether one exists, so the two keys can be compared here. If they disagreed, the
        // selector would ask for a different model from the one the content keys name.
        if (c.tattooSkinType == 2) {
            EXPECT_EQ(key, ContentKeys::WorkModel(c.girl, c.area, ContentKeys::HasAlternativeModel(c.girl, c.area)));
        }
    }
    EXPECT_EQ(VisitorBodyPartForTattooSelector::BodyPartKey(false, 3),
              "Assets/AddressableAssetsResources/Game/Prefabs/Visitor_Body_For_Tattoo/Boy/3.prefab");
}

TEST(VisitorBodyPartAttachment, EveryAreaHangsWhereTheVisitorFiguresExpectIt) {
    struct Case {
        bool girl;
        int area, entry;
    };
    // The last three cases lie outside the areas 1 to 27 and must fall back to entry 0, so the
    // result can still be used as a list position.
    const Case cases[] = {{true, 17, 8}, {true, 2, 1}, {true, 26, 9}, {true, 22, 10}, {false, 17, 8}, {false, 4, 1},
                          {false, 25, 0}, {true, 0, 0}, {true, 28, 0}, {false, -3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VisitorBodyPartForTattooSelector::AttachmentIndex(c.girl, c.area), c.entry)
            << (c.girl ? "girl " : "boy ") << c.area;
    // The content places each visitor's attachment points by the same table.
    for (bool girl : {true, false})
        for (int a = 1; a <= 27; ++a)
            EXPECT_EQ(VisitorBodyPartForTattooSelector::AttachmentIndex(girl, a), ContentKeys::AttachmentPoint(girl, a))
                << (girl ? "girl " : "boy ") << a;
}

// Answers with the int its context points to, so that int has to live until the handler is
// unsubscribed.
int AnswerArea(void* a) { return *static_cast<int*>(a); }

class BodyPartTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    AreaSelectionScene s{h};

    // Browses to the area at `index` and confirms it.
    void ConfirmArea(int skinType, int index) {
        // Earlier scenes (of this and the other suites) left no handler behind.
        EXPECT_EQ(EventBus::OnTattooAreaNumberGetted.subscriberCount(), 1u);
        EXPECT_EQ(EventBus::OnTattooNumberSetted.subscriberCount(), 1u);
        s.AnnounceVisitor(skinType);
        EventBus::OnSelectingTattooAreaStarted.Raise();
        h.RunSeconds(1.0);
        // The index counts from 0, and the number answered later depends on the skin type: index 2
        // gives 17 for girl skin type 2, index 4 gives 5 for a boy. The steps are taken without
        // frames between them, and the wait after the loop lets the camera arrive.
        for (int i = 0; i < index; ++i) s.controller().NextArea();
        h.RunSeconds(0.6);
        s.controller().SelectArea();
        h.RunSeconds(0.5);
    }
    // Creates a visitor from its template and puts the selector on it by hand. The template load
    // is asynchronous and gets two frames; if it has produced nothing by then, the caller receives
    // null and has to check for it.
    VisitorBodyPartForTattooSelector* MakeVisitor(bool girl) {
        auto handle = engine::Assets::InstantiateAsync(ContentKeys::VisitorTemplate(girl));
        h.Step(2);
        GameObject* visitor = handle.Result();
        if (!visitor) return nullptr;
        return InstallVisitorBodyPartForTattooSelector(*visitor);
    }
    TattooAreaSelector& selector() { return *s.objects.areaSelector; }
};

// Numbers for skin type 2 begin at 15, so her third area is 17. The tattoo is a big one, yet area
// 17 has no alternative model, so the plain one must be loaded.
TEST_F(BodyPartTest, AGirlOfSkinType2OnHerThirdAreaGetsModel17AndHerBodyPartAtPoint8) {
    ConfirmArea(2, 2);
    ASSERT_EQ(EventBus::OnTattooAreaNumberGetted.Ask(), 17);
    VisitorBodyPartForTattooSelector* visitor = MakeVisitor(true);
    ASSERT_NE(visitor, nullptr);
    // The first event makes the selector load the work model, the second makes the visitor load
    // its part. Both loads have to finish within the two frames that follow.
    EventBus::OnTattooNumberSetted.Raise(1, 3, 2);
    EventBus::OnVisitorBodyPartForTattooSetted.Raise();
    h.Step(2);

    engine::PaintableTexture* model = selector().currentBodyForTattoo();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gameObject()->parent(), selector()._tattooAreaParent.get());
    EXPECT_EQ(model->gameObject()->name().find("17_1"), std::string::npos);
    EXPECT_FALSE(model->gameObject()->activeSelf()) << "the work model waits for the tattoo stage";

    engine::PaintableTexture* part = visitor->currentBodyPartWithTattoo();
    ASSERT_NE(part, nullptr);
    auto* figure = visitor->gameObject()->GetComponent<VisitorFigure>();
    // Stops the test before entry 8 is read from a figure with too few attachment points.
    ASSERT_GT(figure->_bodyPartWithTattooParents.size(), 8u);
    EXPECT_EQ(part->gameObject()->parent(), figure->_bodyPartWithTattooParents[8].get());
}

// The stretch of skin the tattoo is made on, and which the visitor wears afterwards, has the
// tone of the visitor in the chair, not one fixed light tone for everyone.
TEST_F(BodyPartTest, TheWorkModelTakesTheToneOfTheSkinTheVisitorWears) {
    VisitorComponents::RegisterTemplates();
    // The skin type and the texture draw are fixed before the visitor is created, because it picks
    // its skin while starting up. The ten frames cover that, and the forced draw is then cleared
    // so that it cannot reach later draws.
    engine::PlayerPrefs::SetInt(VisitorSkinSelector::GIRL_SKIN_TYPE_NUMBER, 1);
    engine::ForcedDraws::Force("skin_texture", 9);  // a dark skin
    GameObject* visitor = GameObject::Instantiate(engine::Assets::GetTemplate(ContentKeys::VisitorTemplate(true)));
    h.Step(10);
    engine::ForcedDraws::Clear();
    auto* dressing = visitor->GetComponent<VisitorSkinSelector>();
    ASSERT_NE(dressing, nullptr);
    auto skin = dressing->skinTexture();
    ASSERT_TRUE(skin && !skin->image().empty());
    // Samples the middle of the width at two fifths of the height. Multiplying before dividing
    // keeps the integer result close: a height of 1024 gives row 409.
    const engine::Color worn = skin->GetPixel(skin->image().width / 2, skin->image().height * 2 / 5);

    ConfirmArea(1, 0);
    EventBus::OnTattooNumberSetted.Raise(1, 1, 1);
    h.Step(2);
    engine::PaintableTexture* model = selector().currentBodyForTattoo();
    ASSERT_NE(model, nullptr);
    const engine::Color tone = model->texture()->GetPixel(3, 3);
    // Each channel may be off by up to 0.08, as the two textures are different images sampled at
    // different points.
    EXPECT_NEAR(tone.r, worn.r, 0.08f);
    EXPECT_NEAR(tone.g, worn.g, 0.08f);
    EXPECT_NEAR(tone.b, worn.b, 0.08f);
    EXPECT_LT(tone.r, 0.7f) << "the light default tone stayed";
    engine::Object::Destroy(visitor);
}

// Area 5 of the boy has an alternative model, and the third argument of the event decides about
// it: 2 loads 5_1, and the later 1 loads the plain 5.
TEST_F(BodyPartTest, ABoyOnArea5TakesTheAlternativeModelOnlyForABigTattoo) {
    ConfirmArea(0, 4);
    ASSERT_EQ(EventBus::OnTattooAreaNumberGetted.Ask(), 5);
    EventBus::OnTattooNumberSetted.Raise(2, 1, 2);
    h.Step(2);
    ASSERT_NE(selector().currentBodyForTattoo(), nullptr);
    EXPECT_NE(selector().currentBodyForTattoo()->gameObject()->name().find("5_1"), std::string::npos);

    // A tattoo confirmed again replaces the model.
    EventBus::OnTattooNumberSetted.Raise(2, 2, 1);
    h.Step(2);
    ASSERT_NE(selector().currentBodyForTattoo(), nullptr);
    EXPECT_EQ(selector().currentBodyForTattoo()->gameObject()->name().find("5_1"), std::string::npos);
    // A single child shows that the earlier model has left the scene, and that the selector did
    // not just point to a new one beside it.
    EXPECT_EQ(selector()._tattooAreaParent->childCount(), 1u);
}

TEST_F(BodyPartTest, SkinLayersFollowTheStageRequests) {
    ConfirmArea(1, 0);
    EventBus::OnTattooNumberSetted.Raise(1, 1, 1);
    h.Step(2);
    GameObject* model = selector().currentBodyForTattoo()->gameObject();
    GameObject* visible = selector()._visibleSkin.get();
    GameObject* tattoo = selector()._skinForTattoo.get();
    GameObject* parent = selector()._tattooAreaParent.get();
    // Spells the active flags of the visible skin, the skin for the tattoo, the parent and the
    // work model as four letters, with a dash for off. These are the objects' own flags, so a
    // model can read B under an inactive parent.
    auto states = [&] {
        return std::string() + (visible->activeSelf() ? "V" : "-") + (tattoo->activeSelf() ? "T" : "-") +
               (parent->activeSelf() ? "P" : "-") + (model->activeSelf() ? "B" : "-");
    };
    ASSERT_EQ(states(), "--P-");
    struct Step {
        TattooAreaSelectorSkinType type;
        bool active;
        const char* after;
    };
    // Each step builds on the state left by the one before, so the order matters. Switching All on
    // adds nothing to V-P-, and switching Visible or Tattoo off alone changes nothing. Body turns
    // the model on and off. All off hides both skins and the parent but leaves the model's own
    // flag set, hence ---B, and the inactive parent keeps the model from being drawn.
    const Step steps[] = {
        {TattooAreaSelectorSkinType::Visible, true, "V-P-"}, {TattooAreaSelectorSkinType::All, true, "V-P-"},
        {TattooAreaSelectorSkinType::Tattoo, true, "VTP-"},  {TattooAreaSelectorSkinType::Body, true, "VTPB"},
        {TattooAreaSelectorSkinType::Tattoo, false, "VTPB"}, {TattooAreaSelectorSkinType::Visible, false, "VTPB"},
        {TattooAreaSelectorSkinType::Body, false, "VTP-"},   {TattooAreaSelectorSkinType::Body, true, "VTPB"},
        {TattooAreaSelectorSkinType::All, false, "---B"},
    };
    for (const auto& st : steps) {
        EventBus::OnSkinStateChanged.Raise(st.type, st.active);
        EXPECT_EQ(states(), st.after) << EnumName(st.type) << (st.active ? " on" : " off");
    }
}

TEST_F(BodyPartTest, AWorkModelThatFailsToLoadLogsOneLineAndTheLevelGoesOn) {
    ConfirmArea(1, 0);
    // An area the content has no model for.
    static int area = 99;
    // This answer is subscribed after the controller's own, and the test relies on Ask returning
    // the later one: the key that fails below is the one for area 99.
    EventBus::OnTattooAreaNumberGetted.SubscribeFunction(&area, &AnswerArea);
    VisitorBodyPartForTattooSelector* visitor = MakeVisitor(true);
    // Lines logged while the visitor was created are dropped, so the total of one below counts the
    // failed load alone.
    h.ClearLogs();
    EventBus::OnTattooNumberSetted.Raise(1, 1, 1);
    h.Step(2);
    EventBus::OnTattooAreaNumberGetted.UnsubscribeFunction(&area, &AnswerArea);
    EXPECT_EQ(selector().currentBodyForTattoo(), nullptr);
    EXPECT_EQ(h.LogCount("Body_For_Tattoo/Girl/99.prefab"), 1u);
    EXPECT_EQ(h.Logs().size(), 1u);

    // The later steps of the level find no model and carry on.
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Body, true);
    EventBus::OnBodyPartForTattooTextureSaved.Raise();
    EventBus::OnVisitorBodyPartForTattooTextureLoaded.Raise();
    EventBus::OnVisitorBodyPartForTattooShowed.Raise();
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::All, false);
    h.Step(2);
    // With no work model there is no skin to save, so the save event must not have written a file.
    EXPECT_FALSE(std::filesystem::exists(*engine::PaintableTexture::PathFor(TattooAreaSelector::BODY_PART_TEXTURE_NAME)));
    EXPECT_EQ(visitor->currentBodyPartWithTattoo(), nullptr);
    // Switching everything off still has to reach the parent when no model hangs under it.
    EXPECT_FALSE(selector()._tattooAreaParent->activeSelf());
}

TEST_F(BodyPartTest, ThePaintedSkinTravelsFromTheWorkModelToTheVisitorAndBack) {
    ConfirmArea(1, 1);
    VisitorBodyPartForTattooSelector* visitor = MakeVisitor(true);
    ASSERT_NE(visitor, nullptr);
    EventBus::OnTattooNumberSetted.Raise(1, 1, 1);
    EventBus::OnVisitorBodyPartForTattooSetted.Raise();
    h.Step(2);
    engine::PaintableTexture* work = selector().currentBodyForTattoo();
    engine::PaintableTexture* part = visitor->currentBodyPartWithTattoo();
    ASSERT_TRUE(work && part);
    EXPECT_FALSE(part->gameObject()->activeSelf());

    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Body, true);
    engine::PaintDab dab;
    dab.x = 200;
    dab.y = 180;
    dab.radiusX = dab.radiusY = 40;
    dab.color = engine::Color(0.1f, 0.2f, 0.8f);
    ASSERT_TRUE(work->Stamp(dab));
    // A copy by value, so later changes to the model's texture cannot alter what is compared. The
    // check after it makes sure that the visitor's part looks different at the start; if both were
    // equal, the later comparison would pass without any transfer.
    const engine::Image painted = work->texture()->image();
    ASSERT_NE(painted.pixels, part->texture()->image().pixels);

    // The save has to come before the load that takes up its result. No frame or wait lies between
    // them, so the load must deliver the painted pixels whether or not the file is finished by
    // then.
    EventBus::OnVisitorBodyPartForTattooShowed.Raise();
    EventBus::OnBodyPartForTattooTextureSaved.Raise();
    EventBus::OnVisitorBodyPartForTattooTextureLoaded.Raise();
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Body, false);
    // The file is written off the frame thread; once there it holds the painted skin.
    engine::ScreenCapture::WaitForWrites();
    auto saved = engine::PngCodec::ReadFile(*engine::PaintableTexture::PathFor("body_part_for_tattoo"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->pixels, painted.pixels);
    EXPECT_TRUE(part->gameObject()->activeSelf());
    EXPECT_FALSE(work->gameObject()->activeSelf());
    EXPECT_EQ(part->texture()->image().width, painted.width);
    EXPECT_EQ(part->texture()->image().pixels, painted.pixels) << "the visitor wears the painted skin";

    EventBus::OnVisitorBodyPartForTattooHided.Raise();
    EXPECT_FALSE(part->gameObject()->activeSelf());
    // Hiding also resets the texture to the part's first image, so the painted pixels are gone
    // from it.
    EXPECT_EQ(part->texture()->image().pixels, part->initialImage().pixels);
}

}  // namespace

namespace {

// Takes the smaller value on each axis separately, so the result need not be one of the inputs:
// (1, 5, 2) and (3, 4, 2) give (1, 4, 2). Together with Max it grows a box around points.
engine::Vector3 Min(engine::Vector3 a, engine::Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
engine::Vector3 Max(engine::Vector3 a, engine::Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The distance from p to the triangle a-b-c.
float ToTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
    // n is perpendicular to the triangle, and its squared length nn is four times the squared
    // area. A value near 0 means that the corners lie on one line; dividing by it would give
    // useless numbers, so such a triangle is measured by its edges alone.
    const engine::Vector3 ab = b - a, ac = c - a, n = engine::Vector3::Cross(ab, ac);
    const float nn = engine::Vector3::Dot(n, n);
    if (nn > 1e-14f) {
        const engine::Vector3 ap = p - a;
        // u and v place the foot of the perpendicular from p at a + u*ab + v*ac, which is inside
        // while both are at least 0 and their sum is at most 1. For a = (0, 0, 0), b = (1, 0, 0),
        // c = (0, 1, 0) and p = (0.25, 0.25, 2), both are 0.25 and the distance to the plane, 2,
        // is the answer.
        const float u = engine::Vector3::Dot(engine::Vector3::Cross(ap, ac), n) / nn;
        const float v = engine::Vector3::Dot(engine::Vector3::Cross(ab, ap), n) / nn;
        if (u >= 0 && v >= 0 && u + v <= 1) return std::abs(engine::Vector3::Dot(ap, n)) / std::sqrt(nn);
    }
    auto seg = [&](engine::Vector3 s, engine::Vector3 e) {
        const engine::Vector3 d = e - s;
        // t is the position of the closest point along the edge, clamped to its ends: for the edge
        // from (0, 0, 0) to (1, 0, 0) and p = (3, 0, 0), t is cut from 3 to 1 and the distance is
        // 2. The floor of 1e-12 avoids dividing by zero when both ends coincide.
        const float t = std::clamp(engine::Vector3::Dot(p - s, d) / std::max(1e-12f, engine::Vector3::Dot(d, d)), 0.0f, 1.0f);
        return (p - (s + d * t)).magnitude();
    };
    // Reached when the foot lies outside the triangle or the triangle is degenerate; the closest
    // point is then on one of the edges.
    return std::min({seg(a, b), seg(b, c), seg(c, a)});
}

}  // namespace

// The visitor's painted patch stays on the skin it was painted on whichever bone its attachment
// point follows, in every pose the visitor takes with it: standing, seated, and for the photo.
TEST_F(BodyPartTest, EveryPatchStaysOnThePosedSkin) {
    // The catalog decides which areas are measured, so an area added there is covered without a
    // change to this test.
    auto areas = AreaCatalogData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::AreaCatalog());
    ASSERT_TRUE(areas);
    // The first figure stays in the scene while the second is measured. Skin is gathered from
    // within the current visitor, so the two do not mix.
    for (bool girl : {true, false}) {
        VisitorBodyPartForTattooSelector* visitor = MakeVisitor(girl);
        ASSERT_NE(visitor, nullptr);
        auto* fig = visitor->gameObject()->GetComponent<VisitorFigure>();
        auto* animator = visitor->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
        ASSERT_TRUE(fig && animator);
        // Collected before a patch is attached, so that a patch cannot be compared with itself.
        // Filtering by the figure's skin material leaves out renderers that use another one.
        std::vector<engine::SkinnedMeshRenderer*> skin;
        for (auto* r : visitor->gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            if (r->sharedMaterial() == fig->_skinMaterial) skin.push_back(r);
        ASSERT_FALSE(skin.empty());
        // The patches are all attached before the poses start, so each pose is played and its skin
        // baked once for the whole set. The area number is kept beside the renderer for the
        // failure message.
        std::vector<std::pair<int, engine::SkinnedMeshRenderer*>> patches;
        for (const auto& area : girl ? areas->girl : areas->boy) {
            auto handle = engine::Assets::InstantiateAsync(VisitorBodyPartForTattooSelector::BodyPartKey(girl, area.area));
            h.Step(2);
            GameObject* part = handle.Result();
            ASSERT_TRUE(part) << area.area;
            const auto entry = size_t(VisitorBodyPartForTattooSelector::AttachmentIndex(girl, area.area));
            ASSERT_LT(entry, fig->_bodyPartWithTattooParents.size());
            part->transform()->SetParent(fig->_bodyPartWithTattooParents[entry]->transform(), false);
            VisitorBodyPartForTattooSelector::BindToSkeleton(*part, girl);
            part->SetActive(true);
            auto* r = part->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
            ASSERT_TRUE(r && r->sharedMesh) << area.area;
            patches.push_back({area.area, r});
        }
        // Idle after the walk in, seated, then the photo poses.
        const std::vector<std::pair<std::string, float>> poses = {
            {"WalkToTable", 4.0f}, {"SitDown", 2.5f}, {"DefaultFinalPose", 1.5f}, {"ShowLeftSide", 1.5f},
            {"ShowRightSide", 1.5f}, {"ShowFrontSide", 1.5f}, {"ShowPartRightSide", 1.5f}};
        // The triggers run in this order on one animator, so a pose is entered from the one before
        // it, and the seconds beside it give the animation time to get there.
        for (const auto& [trigger, seconds] : poses) {
            animator->SetTrigger(trigger);
            h.RunSeconds(seconds);
            // A flat list of world space corners in which three in a row make one triangle.
            // Vertices shared by several triangles are repeated, so no index list is needed later.
            std::vector<engine::Vector3> tris;
            for (auto* s : skin) {
                engine::Mesh m;
                // Baking gives the vertices as the bones hold them at this moment, in the
                // renderer's own space. The matrix then brings them into world space, where skin
                // and patches can be compared.
                s->BakeMesh(m);
                const engine::Matrix4x4 toWorld = s->transform()->localToWorldMatrix();
                for (uint32_t i : m.triangles) tris.push_back(toWorld.MultiplyPoint3x4(m.vertices[i]));
            }
            // The head and hands are rigid skin.
            for (auto* f : visitor->gameObject()->GetComponentsInChildren<engine::MeshFilter>(true)) {
                auto* mr = f->gameObject()->GetComponent<engine::MeshRenderer>();
                // A piece without a renderer or mesh, or with another material, is passed over;
                // counting it as skin could hide a patch that has come loose.
                if (!mr || mr->sharedMaterial() != fig->_skinMaterial || !f->sharedMesh) continue;
                const engine::Matrix4x4 toWorld = f->transform()->localToWorldMatrix();
                for (uint32_t i : f->sharedMesh->triangles) tris.push_back(toWorld.MultiplyPoint3x4(f->sharedMesh->vertices[i]));
            }
            for (auto [area, r] : patches) {
                engine::Mesh m;
                r->BakeMesh(m);
                const engine::Matrix4x4 toWorld = r->transform()->localToWorldMatrix();
                std::vector<engine::Vector3> points;
                // The box starts inside out, so the first point sets both corners.
                engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
                for (const auto& v : m.vertices) {
                    points.push_back(toWorld.MultiplyPoint3x4(v));
                    lo = Min(lo, points.back());
                    hi = Max(hi, points.back());
                }
                // Only the skin near the patch.
                std::vector<size_t> near;
                // Written as t + 2 < size because the size is unsigned: for an empty list, size -
                // 2 would wrap around to a huge number.
                for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                    const auto tlo = Min(tris[t], Min(tris[t + 1], tris[t + 2]));
                    const auto thi = Max(tris[t], Max(tris[t + 1], tris[t + 2]));
                    // Two boxes count as near if they overlap on all three axes with a margin of
                    // 0.02, twice the distance allowed below. A triangle left out is at least 0.02
                    // from the patch's points, so skipping it cannot make a well placed patch
                    // fail.
                    if (thi.x > lo.x - 0.02f && tlo.x < hi.x + 0.02f && thi.y > lo.y - 0.02f && tlo.y < hi.y + 0.02f &&
                        thi.z > lo.z - 0.02f && tlo.z < hi.z + 0.02f)
                        near.push_back(t);
                }
                float worst = 0;
                for (const auto& p : points) {
                    // Stays at 1e9 if no triangle is near, so a patch that has left the body
                    // altogether fails the check.
                    float d = 1e9f;
                    for (size_t t : near) d = std::min(d, ToTriangle(p, tris[t], tris[t + 1], tris[t + 2]));
                    // The nearest triangle counts for a point, and the worst point counts for the
                    // patch: points at 2, 3 and 12 mm give 12 mm, which is over the limit of 10.
                    worst = std::max(worst, d);
                }
                EXPECT_LT(worst, 0.01f) << (girl ? "girl" : "boy") << " area " << area << " after " << trigger << ": "
                                         << worst * 1000 << " mm off the skin";
            }
        }
    }
}
