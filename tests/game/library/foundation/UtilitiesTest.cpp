/*
 * Exercises small gameplay helpers: number remapping, component search, team tags, click timing,
 * timed removal, ticking, an FPS readout, rotation, config loading, dragging and collision
 * ignoring. Component tests set up a harness before creating objects and then step simulated
 * frames. Delays are checked by running to just before the expected moment and then just past it.
 * The config test works on static state, the singleton and its prefab key, so its steps depend on
 * their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/IgnoreCollisions2D.h"
#include "engine/ui/Text.h"
#include "game/library/foundation/Configs.h"
#include "game/library/foundation/DestroyOrDisableAfterPlay.h"
#include "game/library/foundation/DoubleClickListener.h"
#include "game/library/foundation/DragRotateTag.h"
#include "game/library/foundation/FPSDisplay.h"
#include "game/library/foundation/Lifetime.h"
#include "game/library/foundation/Rotate.h"
#include "game/library/foundation/RotateOnStart.h"
#include "game/library/foundation/TeamTagStatics.h"
#include "game/library/foundation/Utils.h"
#include "game/library/foundation/WithTickingCoroutine.h"

using namespace ZelkoTools;
using engine::GameObject;

namespace {
// Counts its ticks so that a test can compare them with the simulated time. The config test also
// uses it as a plain host on which to start coroutines.
class Ticker : public WithTickingCoroutine {
public:
    int ticks = 0;
    void TickRoutine() override { ++ticks; }
};
}  // namespace

TEST(Utils, RemapRangesAndTexts) {
    EXPECT_FLOAT_EQ(Utils::Remap(5, 0, 10, 100, 200), 150);
    // The last argument clamps to the target range. 20 lies twice as far along 0..10 as its end,
    // so it gives 200 when clamped and 100 + 2 * 100 = 300 when not.
    EXPECT_FLOAT_EQ(Utils::Remap(20, {0, 10}, {100, 200}, true), 200);
    EXPECT_FLOAT_EQ(Utils::Remap(-5, {0, 10}, {100, 200}, true), 100);
    EXPECT_FLOAT_EQ(Utils::Remap(20, {0, 10}, {100, 200}, false), 300);
    EXPECT_TRUE(Utils::InRange(1, 1, 2));
    EXPECT_FALSE(Utils::InRange(2.5f, 1, 2));
    std::vector<int> v{1, 2};
    std::vector<int> none;
    // A tab follows each element, the last one included, which is why a tab stands before the
    // closing space. An empty list gives no brackets at all, the same as a null one.
    EXPECT_EQ(Utils::ListToString(&v), "( 1\t2\t )");
    EXPECT_EQ(Utils::ListToString(&none), "");
    EXPECT_EQ(Utils::ListToString<int>(nullptr), "");
    EXPECT_EQ(Utils::RemoveAllWhitespacesAndNewLines(" a\nb "), "ab");
    EXPECT_EQ(Utils::RemoveAllWhitespacesAndNewLines(""), "");
}

TEST(Utils, ComponentsAndPages) {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<TeamTag>();
    GameObject* child = GameObject::Create("Child", root);
    child->AddComponent<TeamTag>();
    GameObject::Create("Plain", root);
    std::vector<TeamTag*> found;
    Utils::FindAllComponents(root->transform(), &found);
    // The search includes the starting transform itself: Root and Child carry a tag, Plain does
    // not.
    EXPECT_EQ(found.size(), 2u);
    // A null result list must be tolerated; the call only has to return.
    Utils::FindAllComponents<TeamTag>(root->transform(), nullptr);

    // The list of opened pages is static, so it is emptied first to make the count of one below
    // belong to this test.
    engine::Browser::ClearHistory();
    EXPECT_TRUE(Utils::OpenGameStoreUrl());
    ASSERT_EQ(engine::Browser::Opened().size(), 1u);
    EXPECT_EQ(engine::Browser::Opened()[0], Utils::StoreDetailsUrl + Utils::AppPackageId);
    EXPECT_TRUE(Utils::OpenTermsAndPrivacyUrl());
    EXPECT_TRUE(Utils::OpenURL("https://example.org/page", "title"));
}

TEST(TeamTag, FriendTests) {
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* untagged = GameObject::Create("U");
    a->AddComponent<TeamTag>();
    auto* bt = b->AddComponent<TeamTag>();
    TeamTagStatics::SetTeamTag(a, 3);
    // Only A has been given team 3 so far, and B still has its default team.
    EXPECT_FALSE(TeamTagStatics::IsFriendlyTeam(a, b));
    // This overload takes the team from another object instead of a number, so B ends up with A's
    // 3.
    TeamTagStatics::SetTeamTag(b, a);
    EXPECT_EQ(bt->teamId, 3);
    EXPECT_TRUE(TeamTagStatics::IsFriendlyTeam(a, b));
    // A missing tag or a null object counts as not friendly rather than as an error.
    EXPECT_FALSE(TeamTagStatics::IsFriendlyTeam(untagged, b));
    EXPECT_FALSE(TeamTagStatics::IsFriendlyTeam(a, static_cast<GameObject*>(nullptr)));
    TeamTagStatics::SetTeamTag(untagged, 5);  // no tag: nothing
}

TEST(DoubleClickListener, TwoClicksWithinTheDelay) {
    engine::testing::Harness h;
    auto* d = GameObject::Create("D")->AddComponent<DoubleClickListener>();
    int doubles = 0;
    d->EventDoubleClick.Subscribe([&] { ++doubles; });
    d->Click();
    // 0.4 s still counts as a double click while the 0.6 s further down does not, so the delay
    // must stay between the two for this test to hold.
    h.RunSeconds(0.4);
    d->Click();
    EXPECT_EQ(doubles, 1);
    // The completed pair closed its window. If it had stayed open, this third click, 0.2 s later,
    // would count as another double click.
    h.RunSeconds(0.2);
    d->Click();  // starts a new window
    EXPECT_EQ(doubles, 1);
    h.RunSeconds(0.6);
    d->Click();  // too late: a new window again
    EXPECT_EQ(doubles, 1);
    // The late click opened a window of its own, so one more click 0.1 s after it completes the
    // second pair.
    h.RunSeconds(0.1);
    d->Click();
    EXPECT_EQ(doubles, 2);
}

TEST(Lifetime, RemovesItsObjectOnlyWithAPositiveLifetime) {
    engine::testing::Harness h;
    GameObject* forever = GameObject::Create("Forever");
    // Zero means no limit: this object must outlast the whole run of more than six seconds.
    forever->AddComponent<Lifetime>()->lifetime = 0;
    GameObject* brief = GameObject::Create("Brief");
    brief->AddComponent<Lifetime>()->lifetime = 1;
    h.RunSeconds(0.9);
    EXPECT_NE(GameObject::Find("Brief"), nullptr);
    h.RunSeconds(0.2);
    EXPECT_EQ(GameObject::Find("Brief"), nullptr);
    h.RunSeconds(5);
    EXPECT_NE(GameObject::Find("Forever"), nullptr);
}

TEST(WithTickingCoroutine, TicksAfterTheDelayAndRefusesASecondStart) {
    engine::testing::Harness h;
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    t->TickDeltaTimeInSec = 0.5f;
    t->ToggleTickCoroutine(true, 1);
    // The refused start must not disturb the running one. Had its delay of 3 been taken over, the
    // ticks from 1.0 s on would not come.
    t->ToggleTickCoroutine(true, 3);
    EXPECT_TRUE(h.LogContains("Coroutine is already running!"));
    h.RunSeconds(0.95);
    EXPECT_EQ(t->ticks, 0);
    h.RunSeconds(1.1);  // at 1.0, 1.5 and 2.0
    EXPECT_EQ(t->ticks, 3);
    // Stopping must also drop the tick that was already due next, so two more seconds leave the
    // count at 3.
    t->ToggleTickCoroutine(false, 0);
    EXPECT_FALSE(t->IsTicking());
    h.RunSeconds(2);
    EXPECT_EQ(t->ticks, 3);
    // With no delay the first tick comes within a single frame, and a stopped ticker can be
    // started again.
    t->ToggleTickCoroutine(true, 0);
    h.Step();
    EXPECT_EQ(t->ticks, 4);
}

TEST(FPSDisplay, ShowsTheRateInItsColour) {
    struct Case {
        int fps;
        engine::Color colour;
    };
    // The pairs sit on both sides of each threshold: red up to 14, yellow from 15 to 24, green
    // from 25.
    const Case cases[] = {{14, {1, 0, 0, 1}}, {15, {1, 0.92156863f, 0.015686275f, 1}}, {24, {1, 0.92156863f, 0.015686275f, 1}}, {25, {0, 1, 0, 1}}};
    for (const auto& c : cases) {
        engine::Color got = FPSDisplay::ColorFor(c.fps);
        EXPECT_FLOAT_EQ(got.r, c.colour.r) << c.fps;
        EXPECT_FLOAT_EQ(got.g, c.colour.g) << c.fps;
        EXPECT_FLOAT_EQ(got.b, c.colour.b) << c.fps;
    }
    engine::testing::Harness h;  // 60 frames a second
    GameObject* go = GameObject::Create("FPS");
    auto* text = go->AddComponent<engine::ui::Text>();
    go->AddComponent<FPSDisplay>();
    h.RunSeconds(1.2);
    // Index 2 means that exactly two characters, the digits of the rate, stand before the suffix.
    EXPECT_EQ(text->text().find(" FPS"), 2u) << text->text();
    // A green part of 1 tells the green colour from yellow, whose green part is about 0.92.
    EXPECT_FLOAT_EQ(text->color().g, 1);
}

TEST(Rotate, SpinsAndStopsItselfWhenStill) {
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Rotate>();
    r->RotateSpeed = {0, 90, 0};
    GameObject* b = GameObject::Create("B");
    auto* still = b->AddComponent<Rotate>();
    h.RunSeconds(1);
    // At 60 frames a second one frame turns 1.5 degrees, so a tolerance of 1 does not hide a
    // missed or an extra frame.
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90, 1.0);
    // With its speed left at the default it has nothing to turn, so the component switches itself
    // off.
    EXPECT_FALSE(still->enabled());

    GameObject* c = GameObject::Create("C");
    auto* once = c->AddComponent<RotateOnStart>();
    once->Angles = {0, 0, 30};
    h.Step();
    EXPECT_NEAR(c->transform()->eulerAngles().z, 30, 0.01);
}

TEST(DestroyOrDisableAfterPlay, ActsAfterTheEffectAndItsDelay) {
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("FX");
    // Kept inactive while the fields are filled in, so that the wait is worked out from the final
    // values on activation.
    go->SetActive(false);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->duration = 1;
    // Double speed plays the 1 s effect in 0.5 s. With the 0.5 s delay the action falls at 1.0 s,
    // between the checks at 0.9 s and 1.1 s.
    ps->simulationSpeed = 2;
    auto* d = go->AddComponent<DestroyOrDisableAfterPlay>();
    d->PS = ps;
    d->Delay = 0.5f;
    go->SetActive(true);
    h.RunSeconds(0.9);
    EXPECT_TRUE(go->activeSelf());
    h.RunSeconds(0.2);
    EXPECT_FALSE(go->activeSelf());
    // Disabled before its time: the pending call is cancelled.
    go->SetActive(true);
    h.RunSeconds(0.5);
    go->SetActive(false);
    // Switches the final action from deactivating the object to destroying it.
    d->bDestroy = true;
    go->SetActive(true);
    // The wait starts afresh on activation, so the full 1.0 s has to fit into this run.
    h.RunSeconds(1.1);
    EXPECT_EQ(GameObject::Find("FX"), nullptr);
}

TEST(Configs, LoadsTheTemplateOnceAndReportsFailures) {
    engine::testing::Harness h;
    engine::Assets::RegisterTemplate("Configs", [](GameObject& root) { root.AddComponent<Configs>(); });
    bool done = false;
    // Starts with a value so that an empty error afterwards proves the callback really wrote it.
    std::optional<std::string> error = "unset";
    Configs::Load(nullptr, "Configs", [&](std::optional<std::string> e) {
        done = true;
        error = e;
    });
    h.Step(3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(error);
    EXPECT_TRUE(Configs::Exist());
    // No frame is stepped before the check, so with the singleton in place the callback has to run
    // inside the call. The lambda turns an empty error into a marker text, which keeps success
    // apart from a callback that never ran.
    Configs::Load(nullptr, "Configs", [&](std::optional<std::string> e) { error = e ? e : std::optional<std::string>("at once"); });
    EXPECT_EQ(error, "at once");

    // Removes the singleton; otherwise the next load would finish at once and there would be
    // nothing to cancel.
    Configs::Destroy(true);
    auto token = std::make_shared<std::atomic<bool>>(false);
    Configs::Load(token, "Configs", [&](std::optional<std::string> e) { error = e; });
    // Set after the load has begun but before any frame, so the load has to look at the token
    // while it is under way.
    token->store(true);
    h.Step(3);
    EXPECT_EQ(error, "cancelled");
    h.Step();
    // A cancelled load must not leave a singleton behind.
    EXPECT_FALSE(Configs::Exist());

    Configs::Load(nullptr, "NoSuchTemplate", [&](std::optional<std::string> e) { error = e; });
    h.Step(3);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("NoSuchTemplate"), std::string::npos);

    Utils::ConfigPrefabKey = "NoSuchTemplate";
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<Ticker>()->StartCoroutine(Utils::LoadConfigPrefab(runner->transform()));
    h.Step(3);
    EXPECT_TRUE(h.LogContains("Unable to load Confgis!"));
    // The key is static, so this also restores a usable value after the failure case.
    Utils::ConfigPrefabKey = "Configs";
    runner->GetComponent<Ticker>()->StartCoroutine(Utils::LoadConfigPrefab(runner->transform()));
    h.Step(3);
    // The loaded prefab is parented to the transform handed to the coroutine.
    ASSERT_EQ(runner->childCount(), 1u);
    EXPECT_NE(runner->child(0)->GetComponent<Configs>(), nullptr);
}

TEST(DragRotateTag, DragTurnsTheVisualAndAStillPressIsATap) {
    engine::testing::Harness h;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    GameObject* hero = GameObject::Create("Hero");
    hero->AddComponent<engine::MeshFilter>(engine::Mesh::Box());
    auto* drag = GameObject::Create("Drag")->AddComponent<DragRotateTag>();
    drag->SetHeroVisual(hero);
    int taps = 0;
    drag->OnPointerUpEvent = [&] { ++taps; };

    engine::ui::PointerEventData e;
    e.position = {540, 960};  // the centre: on the hero
    // The harness holds the simulated pointer, while the down and up handlers are called by hand.
    // Both are needed, since the drag follows the pointer between those calls.
    h.Press(e.position);
    h.Step();
    drag->OnPointerDown(e);
    EXPECT_TRUE(drag->bRaycastHit);
    // The pointer stays still for these frames, so the release counts as a tap.
    h.Step(3);
    drag->OnPointerUp(e);
    EXPECT_EQ(taps, 1);

    drag->OnPointerDown(e);
    // Moves 300 pixels to the right in steps of 30, one per frame, so the component sees a gradual
    // drag.
    for (int i = 1; i <= 10; ++i) {
        h.Move({540.0f + 30.0f * float(i), 960});
        h.Step();
    }
    EXPECT_TRUE(drag->bMoved);
    // The absolute value leaves the direction of the turn open.
    EXPECT_GT(std::abs(hero->transform()->eulerAngles().y), 1.0f);
    h.Release();
    h.Step();
    drag->OnPointerUp(e);
    // The release after a drag must not add a tap to the first one.
    EXPECT_EQ(taps, 1);

    // A press beside the hero turns nothing.
    e.position = {20, 20};
    drag->OnPointerDown(e);
    EXPECT_FALSE(drag->bRaycastHit);
}

TEST(IgnoreCollisions2D, EveryPairOfItsListStopsCollidingWhenItIsCreated) {
    engine::testing::Harness h;
    auto* a = engine::GameObject::Create("a")->AddComponent<engine::Collider2D>();
    auto* b = engine::GameObject::Create("b")->AddComponent<engine::Collider2D>();
    auto* c = engine::GameObject::Create("c")->AddComponent<engine::Collider2D>();
    auto* outsider = engine::GameObject::Create("d")->AddComponent<engine::Collider2D>();
    auto* host = engine::GameObject::Create("host");
    host->SetActive(false);  // its list is filled in before it comes to life, as scene data is
    auto* ignore = host->AddComponent<ZelkoTools::IgnoreCollisions2D>();
    // The null entry has to be skipped without cutting off c, which comes after it.
    ignore->IgnoreUs = {a, b, nullptr, c};
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(a, b));
    host->SetActive(true);
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(x, y)) << x->name() << y->name();
        EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(y, x));
    }
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(a, outsider));
    // Three colliders make three unordered pairs. The null adds none, and a pair asked for in both
    // directions counts once.
    EXPECT_EQ(engine::Physics2D::IgnoredPairCount(), 3u);
    // Destroying c takes b-c and c-a with it and leaves only a-b.
    engine::Object::DestroyImmediate(c->gameObject());
    EXPECT_EQ(engine::Physics2D::IgnoredPairCount(), 1u) << "a destroyed collider's pairs are gone";
}
