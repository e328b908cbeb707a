/*
 * Tests a set of static helpers with no state in common: number and percent texts, random draws,
 * vector and string tools, hierarchy searches, a screen test and sprite loading. Texts are
 * compared with tables of exact results. Random helpers are called many times and checked for
 * range, distinctness and full coverage, as no single draw can be predicted. Tests that touch
 * objects, the camera, assets or the random helpers first build a Harness.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/core/Screen.h"
#include "engine/scene3d/Camera.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/ExtensionMethods.h"

using ZelkoTools::ExtensionMethods;
using engine::GameObject;

TEST(ExtensionMethods, BigNumberText) {
    // Numbers are passed as strings of digits because the larger ones, up to 70 digits, fit no
    // built-in integer type.
    struct Case {
        std::string digits;
        bool space;
        std::string expected;
    };
    // The suffix follows the number of groups of three digits: 10^15 has five groups after the
    // first digit and gets "AA", and 69 nines end at "AR" with 22 groups. One digit more makes 23
    // groups, past the last suffix, which gives "o_O". Digits beyond the shown ones are dropped,
    // so 1234 becomes 1.23K. With the space flag the gap is added even when there is no suffix, as
    // in "999 ".
    const Case cases[] = {
        {"", false, "-1"},
        {"7", false, "7"},
        {"999", false, "999"},
        {"1000", false, "1.00K"},
        {"1234", false, "1.23K"},
        {"12345", false, "12.3K"},
        {"123456", false, "123.4K"},
        {"1234567", false, "1.2M"},
        {"1999999999", false, "1.9B"},  // cut, not rounded
        {"1" + std::string(15, '0'), false, "1.0AA"},
        {"9" + std::string(68, '9'), false, "999.9AR"},
        {"1" + std::string(69, '0'), false, "1.0 o_O"},
        {"999", true, "999 "},
        {"1234", true, "1.23 K"},
        {"1" + std::string(69, '0'), true, "1.0  o_O"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtensionMethods::GetBigNumWithPrefix(c.digits, c.space), c.expected) << c.digits;
}

TEST(ExtensionMethods, PercentTextRoundsDown) {
    struct Case {
        double value;
        bool symbol;
        const char* expected;
    };
    // The product is cut to a whole number, so 0.505 gives 50.5 and then 50. A negative value
    // gives the text "-1" instead of a percentage.
    const Case cases[] = {{0.505, true, "50%"}, {-0.001, false, "-1"}, {0, true, "0%"},
                          {1, false, "100"},    {0.29, true, "28%"}, {0.999, true, "99%"},
                          {0.57, false, "56"},  {0.25, false, "25"}};  // 0.29 and 0.57 times 100 fall just short
    for (const auto& c : cases) EXPECT_EQ(ExtensionMethods::ToPercent(c.value, c.symbol), c.expected) << c.value;
}

TEST(ExtensionMethods, RandomDraws) {
    engine::testing::Harness h;
    // Collects the distinct values drawn. The size check after the loop then proves that the whole
    // range from 1 to 14 can occur, not merely that nothing falls outside it.
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // The lower end would be 5 - 10 = -5 but is held at 1; the upper end is 14, one short of 5
        // + 10.
        int v = ExtensionMethods::RandomNear(5, 10);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 14);
        seen.insert(v);
        EXPECT_EQ(ExtensionMethods::RandomNear(1, 0), 1);
    }
    EXPECT_EQ(seen.size(), 14u);

    // The upper bound is exclusive, so five numbers from 0 to 5 take the whole range, and they
    // come back in ascending order.
    EXPECT_EQ(ExtensionMethods::RndNums(0, 5, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    // Six distinct numbers cannot be drawn from five, and the answer is an empty list rather than
    // a shorter one or one with repeats.
    EXPECT_TRUE(ExtensionMethods::RndNums(0, 5, 6).empty());
    EXPECT_TRUE(ExtensionMethods::RndNums(5, 5, 1).empty());
    EXPECT_TRUE(ExtensionMethods::RndNums(0, 10, 0).empty());
    for (int i = 0; i < 50; ++i) {
        auto v = ExtensionMethods::RndNums(0, 10, 3);
        ASSERT_EQ(v.size(), 3u);
        // A set drops repeats, so keeping a size of 3 shows that the numbers differ.
        EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), 3u);
        for (int x : v) EXPECT_TRUE(x >= 0 && x < 10);
    }

    std::vector<int> list{4, 8};
    std::vector<int> empty;
    EXPECT_FALSE(ExtensionMethods::Random(empty));
    EXPECT_FALSE(ExtensionMethods::Random<int>(nullptr));
    std::set<int> picks;
    // The result is empty for an empty list, so it may be dereferenced here just because the list
    // has two entries.
    for (int i = 0; i < 50; ++i) picks.insert(*ExtensionMethods::Random(list));
    EXPECT_EQ(picks, (std::set<int>{4, 8}));
    EXPECT_EQ(ExtensionMethods::GetSafe(list, 1), 8);
    // Index 2 is one past the end and -1 lies before the start; both give an empty result instead
    // of reading outside the list.
    EXPECT_FALSE(ExtensionMethods::GetSafe(list, 2));
    EXPECT_FALSE(ExtensionMethods::GetSafe(list, -1));
    EXPECT_TRUE(ExtensionMethods::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ExtensionMethods::CopyList<int>(nullptr));
    EXPECT_EQ(*ExtensionMethods::CopyList(&list), list);

    for (int i = 0; i < 100; ++i) {
        auto p = ExtensionMethods::NearInCircleRaidus({1, 1, 7}, 2);
        // Compares squares to avoid a root: radius 2 gives 4, with a little added for float
        // rounding. The z of the centre is passed through unchanged.
        EXPECT_LE((p.x - 1) * (p.x - 1) + (p.y - 1) * (p.y - 1), 4.0001f);
        EXPECT_EQ(p.z, 7);
        auto q = ExtensionMethods::RandomPointInsideCollider(engine::Bounds{{-1, 2, 0}, {1, 4, 0}});
        EXPECT_TRUE(q.x >= -1 && q.x <= 1 && q.y >= 2 && q.y <= 4);
    }
}

TEST(ExtensionMethods, VectorsAndTexts) {
    // Positive angles turn counterclockwise, so the x axis turned by 90 degrees becomes the y
    // axis.
    auto r = ExtensionMethods::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    EXPECT_NEAR(ExtensionMethods::Angle({0, 1}), 0, 1e-4);
    EXPECT_NEAR(ExtensionMethods::Angle({1, 0}), 90, 1e-4);
    // Angles are measured clockwise from straight up and run on past 180, so left is 270 and not
    // -90.
    EXPECT_NEAR(ExtensionMethods::Angle({-1, 0}), 270, 1e-4);
    EXPECT_EQ(ExtensionMethods::RemoveNewLinesAndSpaces(" a b\r\nc "), "abc");
    EXPECT_EQ(ExtensionMethods::RemoveNewLinesAndSpaces(""), "");
    std::string s = "x", e;
    EXPECT_TRUE(ExtensionMethods::NotNulAndEmpty(&s));
    EXPECT_FALSE(ExtensionMethods::NotNulAndEmpty(&e));
    EXPECT_FALSE(ExtensionMethods::NotNulAndEmpty(static_cast<const std::string*>(nullptr)));

    // A local type is enough because the helpers are templates that work on the type and id
    // fields.
    struct Rec {
        std::string type, id;
    };
    std::vector<Rec> items{{"sword", "1"}, {"shield", "2"}, {"sword", "2"}};
    Rec want{"sword", "2"}, blank{"", ""};
    // Both fields have to match: the first entry shares only the type and the second only the id.
    // The result points into the vector, so it is valid only while the vector is not changed in
    // size.
    EXPECT_EQ(ExtensionMethods::GetFirstWithTypeUID(&items, &want), &items[2]);
    // Blank records do not count as equal, even when a record is compared with itself.
    EXPECT_FALSE(ExtensionMethods::TypeUIDEqual(&blank, &blank));
    // The extra parentheses keep the macro from reading the comma between the template arguments
    // as one between its own.
    EXPECT_EQ((ExtensionMethods::GetFirstWithTypeUID<Rec, Rec>(nullptr, &want)), nullptr);
    EXPECT_TRUE(ExtensionMethods::IsEmpty(&blank));
    EXPECT_TRUE(ExtensionMethods::IsEmpty<Rec>(nullptr));
    EXPECT_FALSE(ExtensionMethods::IsEmpty(&want));
}

TEST(ExtensionMethods, HierarchySearch) {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* deep = GameObject::Create("Target", a);
    GameObject::Create("Target", root);  // later in order than A's subtree
    // The search goes down into A before it looks at the next child of the root, so the deeper
    // object wins over the nearer one of the same name.
    EXPECT_EQ(ExtensionMethods::FindTransformByName(root->transform(), "Target"), deep->transform());
    EXPECT_EQ(ExtensionMethods::FindTransformByName(root->transform(), "Root"), root->transform());
    EXPECT_EQ(ExtensionMethods::FindTransformByName(root->transform(), ""), nullptr);
    EXPECT_EQ(ExtensionMethods::FindTransformByName(root->transform(), "None"), nullptr);
    EXPECT_EQ(ExtensionMethods::GetTransformInChildByName(root->transform(), "A"), a->transform());
    // Falls back to the transform it was given when the name is not found, where
    // FindTransformByName returns null.
    EXPECT_EQ(ExtensionMethods::GetTransformInChildByName(root->transform(), "None"), root->transform());
    EXPECT_EQ(ExtensionMethods::GetTransformInChildByName(nullptr, "A"), nullptr);
    EXPECT_EQ(ExtensionMethods::FindTransformByNameAndGetComponent<engine::Transform>(root->transform(), "A"), a->transform());
}

TEST(ExtensionMethods, OnScreenIsStrictlyInside) {
    engine::testing::Harness h;
    GameObject* camGo = GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<engine::Camera>();
    // Ten units in front of the camera is the plane z = 0, which is why the screen points below
    // use a depth of 10.
    camGo->transform()->SetPosition({0, 0, -10});
    EXPECT_TRUE(ExtensionMethods::IsOnScreen(cam, {0, 0, 0}, 0, 0));
    // A point whose screen x is exactly the right edge: out with no margin, in with one.
    engine::Vector3 edge = cam->ScreenToWorldPoint({float(engine::Screen::width()), 960, 10});
    engine::Vector3 p = cam->WorldToScreenPoint(edge);
    // Makes sure that converting to world space and back lands on the edge before anything is
    // concluded from nearby points.
    ASSERT_NEAR(p.x, engine::Screen::width(), 0.01);
    // Half a pixel past the edge, so rounding cannot bring the point back inside, yet well within
    // the margin of 5 used below.
    engine::Vector3 beyond = cam->ScreenToWorldPoint({float(engine::Screen::width()) + 0.5f, 960, 10});
    EXPECT_FALSE(ExtensionMethods::IsOnScreen(cam, beyond, 0, 0));
    EXPECT_TRUE(ExtensionMethods::IsOnScreen(cam, beyond, 5, 0));
    EXPECT_FALSE(ExtensionMethods::IsOnScreen(nullptr, {0, 0, 0}, 0, 0));
}

namespace {
// Exists only because a coroutine needs a component to run on.
class RoutineHost : public engine::Component {};
}  // namespace

TEST(ExtensionMethods, SpritesLoadOntoImages) {
    engine::testing::Harness h;
    auto tex = std::make_shared<engine::Texture2D>(4, 4);
    auto sprite = engine::Sprite::Create(tex, "Coin");
    engine::Assets::RegisterAsset<engine::Sprite>("Sprites/Coin", sprite);
    GameObject* go = GameObject::Create("Icon");
    auto* image = go->AddComponent<engine::ui::Image>();

    auto handle = ExtensionMethods::LoadSpriteAsync(image, "Sprites/Coin");
    // The load does not finish within the call; the sprite arrives in a later frame, hence the
    // steps before the next check.
    EXPECT_EQ(image->sprite, nullptr);
    h.Step(2);
    EXPECT_EQ(image->sprite, sprite);
    EXPECT_TRUE(handle.IsValid());  // held, not released

    // A failed load leaves the sprite as it was.
    ExtensionMethods::LoadSpriteAsync(image, "Sprites/Missing");
    // The same missing address goes through the coroutine version as well, so one check covers
    // both ways of failing.
    go->AddComponent<RoutineHost>()->StartCoroutine(ExtensionMethods::LoadSprite(image, "Sprites/Missing"));
    h.Step(3);
    EXPECT_EQ(image->sprite, sprite);
}
