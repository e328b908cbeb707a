/*
 * Follows objects through a tagged pool: MakePool wakes a manager that fills itself from
 * templates, Get hands out an instance by tag, and PutBack uses the tag and slot on its PoolObject
 * to park it again. The manager is reached through static calls, so one exists at a time and some
 * tests deliberately run without it. Hook calls are tallied in two globals, which show when an
 * instance really changed hands. The remaining cases cover the resize policies, bad definitions,
 * lifetimes and the destroy helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/ExtensionMethods.h"
#include "game/library/foundation/PoolExtensionMethods.h"
#include "game/library/foundation/TheObjectPool.h"

using namespace ZelkoTools;
using engine::GameObject;
using Policy = TheObjectPool::EResizePolicy;

namespace {

// Globals, because the pool makes the instances itself and the tests need one total across all of
// them.
int g_begins = 0, g_ends = 0;
// Sits on the template so that each instance carries its own copy and receives the begin and end
// calls.
class Hooked : public engine::Component, public TheObjectPool::IPoolObject {
public:
    void PoolBeginPlay() override { ++g_begins; }
    void PoolEndPlay() override { ++g_ends; }
};

class PoolTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    std::vector<GameObject*> templates;

    void SetUp() override { g_begins = g_ends = 0; }

    // The PoolObject can be left out to build a template that the pool must refuse.
    GameObject* Template(const std::string& name, bool withPoolObject = true) {
        GameObject* t = GameObject::Create(name);
        if (withPoolObject) t->AddComponent<PoolObject>();
        t->AddComponent<Hooked>();
        t->SetActive(false);
        return t;
    }
    // The manager is filled while inactive, so its settings are there when it wakes.
    TheObjectPool* MakePool(std::vector<TheObjectPool::Pool> pools) {
        GameObject* go = GameObject::Create("Pools");
        go->SetActive(false);
        auto* pool = go->AddComponent<TheObjectPool>();
        pool->m_pools = std::move(pools);
        go->SetActive(true);
        return pool;
    }
    // -99 cannot be confused with a slot number or with the -1 the pool logs for a failed lookup.
    static int IdOf(GameObject* go) { return go ? go->GetComponent<PoolObject>()->poolId : -99; }
};

}  // namespace

TEST_F(PoolTest, LimitHandsOutNothingWhenEmpty) {
    // Two slots under LIMIT: the third request gets null instead of a new instance.
    MakePool({{"fx", {Template("Spark")}, 2, Policy::LIMIT}});
    GameObject* a = TheObjectPool::Get("fx", false);
    GameObject* b = TheObjectPool::Get("fx", false);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->name(), "Spark");
    EXPECT_EQ(TheObjectPool::Get("fx", false), nullptr);
    // Begin runs once per object handed out; the refused third request adds nothing.
    EXPECT_EQ(g_begins, 2);
    PoolExtensionMethods::PoolDestroy(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(g_ends, 1);
    // The other instance is still out, so the parked one is the only possible answer.
    EXPECT_EQ(TheObjectPool::Get("fx", false), a);
    // A second put-back of a parked object is ignored.
    PoolExtensionMethods::PoolDestroy(b);
    PoolExtensionMethods::PoolDestroy(b);
    // One end call for each object: the first put-back made it 1, the second object's first
    // put-back made it 2, and the repeat added none.
    EXPECT_EQ(g_ends, 2);
}

TEST_F(PoolTest, GrowAddsSlotsAndReuseTakesTheLastHandedOut) {
    TheObjectPool* pool = MakePool({{"grow", {Template("G")}, 1, Policy::GROW}, {"reuse", {Template("R")}, 2, Policy::REUSE}});
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(IdOf(TheObjectPool::Get("grow", false)));
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
    // Starting from one slot, three requests leave exactly three, so the array grows just as far
    // as needed; doubling would have given four.
    EXPECT_EQ(pool->m_poolsTable["grow"]->m_objectsInUse.size(), 3u);
    // Slots can be added but not removed: a smaller size is refused with a log line.
    EXPECT_FALSE(pool->m_poolsTable["grow"]->Resize(1));
    EXPECT_TRUE(h.LogContains("[ERROR] Unable to shrink Array! You may implement it if you want!"));

    GameObject* first = TheObjectPool::Get("reuse", false);
    // Puts a frame between the two hand-outs, so that they do not happen at the same moment.
    h.Step();
    GameObject* second = TheObjectPool::Get("reuse", false);
    GameObject* third = TheObjectPool::Get("reuse", false);
    EXPECT_NE(first, second);
    EXPECT_EQ(third, second);
    EXPECT_TRUE(first->activeSelf());
    // Reuse ends the previous use before handing the object out again. The one call belongs to the
    // second object; the first stays active and untouched.
    EXPECT_EQ(g_ends, 1);
}

TEST_F(PoolTest, TemplatesAlternateAndInstancesLiveUnderTheTagContainer) {
    GameObject* a = Template("A");
    GameObject* b = Template("B");
    TheObjectPool* pool = MakePool({{"ab", {a, b}, 5, Policy::LIMIT}});
    std::string order;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = TheObjectPool::Get("ab", false);
        order += go->name();
        // Instances hang under a child named after the tag, which itself hangs under the manager.
        EXPECT_EQ(go->parent()->name(), "ab");
        EXPECT_EQ(go->parent()->parent(), pool->gameObject());
    }
    // Templates are taken in turn, so five slots over two templates give three of A and two of B.
    EXPECT_EQ(order, "ABABA");
}

TEST_F(PoolTest, BadDefinitionsAndTagsAreLoggedAndAnsweredWithNone) {
    MakePool({{"nopo", {Template("Plain", false)}, 2, Policy::LIMIT},
              {"zero", {Template("Z")}, 0, Policy::GROW},
              {"", {Template("E")}, 2, Policy::LIMIT}});
    EXPECT_TRUE(h.LogContains("[ERROR] Missing PoolObject component! nopo"));
    EXPECT_TRUE(h.LogContains("Unable to find main Camera on the scene!"));
    EXPECT_FALSE(TheObjectPool::Has("nopo"));
    // A record of size 0 still registers its tag, unlike the two others, yet it hands out nothing
    // even under GROW.
    EXPECT_TRUE(TheObjectPool::Has("zero"));
    EXPECT_FALSE(TheObjectPool::Has(""));
    EXPECT_EQ(TheObjectPool::Get("zero", false), nullptr);  // an unusable record

    h.ClearLogs();
    EXPECT_EQ(TheObjectPool::Get("nothing", false), nullptr);
    EXPECT_TRUE(h.LogContains("Pools [ERROR] Unable to Find Pool with TAG: nothing"));
    h.ClearLogs();
    // An empty tag is treated as no request: null without a log line, unlike an unknown tag.
    EXPECT_EQ(TheObjectPool::Get("", false), nullptr);
    EXPECT_TRUE(h.Logs().empty());

    TheObjectPool::PutBack(nullptr);
    EXPECT_TRUE(h.LogContains("[ERROR] Trying to return NULL Object to the pool!"));
    GameObject* stray = GameObject::Create("Stray");
    // A hand-made PoolObject can point at any tag and slot, which lets PutBack be tested with
    // values a real instance would not have.
    auto* po = stray->AddComponent<PoolObject>();
    po->poolTag = "nothing";
    po->poolId = 0;
    TheObjectPool::PutBack(po);
    EXPECT_TRUE(h.LogContains("Pools [ERROR] Unable to Find Pool with TAG: nothing"));

    // A slot outside the array.
    MakePool({});  // a second manager: refused
    EXPECT_TRUE(h.LogContains("Two singletons at a time!"));
    // The refused second manager leaves the first in charge, so the pool is added to that one. The
    // template's name serves as the tag.
    TheObjectPool::I()->RuntimeAdd(Template("Late"), 1, Policy::LIMIT);
    po->poolTag = "Late";
    // Capacity is 1, so slot 0 is the only valid one and 7 must be caught before the array is
    // indexed.
    po->poolId = 7;
    TheObjectPool::PutBack(po);
    EXPECT_TRUE(h.LogContains("[ERROR] ObjectsInUse Capacity is nit proper! PoolID: 7 Capacity: 1"));

    // A reuse pool with nothing in use and nothing parked.
    TheObjectPool::I()->RuntimeAdd(Template("Once"), 1, Policy::REUSE);
    GameObject* once = TheObjectPool::Get("Once", false);
    ASSERT_NE(once, nullptr);
    // Destroying the instance while it is out leaves this pool with nothing to take back and
    // nothing parked, so the next request gives null.
    engine::Object::DestroyImmediate(once);
    EXPECT_EQ(TheObjectPool::Get("Once", false), nullptr);
    EXPECT_TRUE(h.LogContains("[ERROR] RemoveObjectFromUse:( Once -1"));
}

TEST_F(PoolTest, WithoutAManagerPutBackSaysSoAndDestroyHelpersStillWork) {
    GameObject* go = GameObject::Create("Pooled");
    auto* po = go->AddComponent<PoolObject>();
    po->poolTag = "fx";
    po->poolId = 0;
    // The object carries a tag but no manager exists, so the helper can only log.
    PoolExtensionMethods::PoolDestroy(go);
    EXPECT_TRUE(h.LogContains("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists."));
    EXPECT_EQ(TheObjectPool::Get("fx", false), nullptr);

    GameObject* plain = GameObject::Create("Plain");
    // Without a PoolObject the helper simply switches the object's active state.
    PoolExtensionMethods::PoolSetActive(plain, false);
    EXPECT_FALSE(plain->activeSelf());
    ExtensionMethods::CustomDestroy(plain);
    // The destruction is checked only after a frame has run.
    h.Step();
    EXPECT_EQ(GameObject::Find("Plain"), nullptr);
    // Held through a Ref because the object is destroyed before the helpers receive it; a raw
    // pointer would dangle.
    engine::Ref<GameObject> gone = GameObject::Create("Gone");
    engine::Object::DestroyImmediate(gone.get());
    PoolExtensionMethods::PoolDestroy(gone);
    EXPECT_TRUE(h.LogContains("[ERROR] Custom Destroy on Destroed Game Object"));
    ExtensionMethods::CustomDestroy(gone);  // nothing for an absent object
}

TEST_F(PoolTest, LifetimeSendsAnObjectBackAndPlayVfxNeedsTheScreen) {
    // The camera has to exist before MakePool, since the manager looks for it on waking and logs
    // when there is none.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    GameObject* t = Template("Timed");
    // Set on the template, so the instances made from it inherit the two seconds.
    t->GetComponent<PoolObject>()->lifetime = 2;
    MakePool({{"timed", {t}, 1, Policy::LIMIT}});
    EXPECT_FALSE(h.LogContains("Unable to find main Camera"));

    // Nothing for a point aside or behind the camera, even one whose projection lands on the screen.
    const struct {
        engine::Vector3 at;
        const char* what;
    } refused[] = {{{30, 0, -11}, "behind, aside"}, {{0, 0, -20}, "straight behind"},
                   {{0.5f, 0.5f, -10.5f}, "just behind"}, {{500, 0, 0}, "aside"}};
    // The pool has a single slot, so a refused call must not use it up; otherwise the valid call
    // after the loop would get null.
    for (const auto& c : refused)
        EXPECT_EQ(TheObjectPool::PlayVFX("timed", c.at, engine::Quaternion::identity()), nullptr) << c.what;
    GameObject* fx = TheObjectPool::PlayVFX("timed", {1, 2, 0}, engine::Quaternion::identity());
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->transform()->position().y, 2);
    // 1.9 and then 0.2 seconds straddle the lifetime of 2: still active before it, parked by 2.1.
    h.RunSeconds(1.9);
    EXPECT_TRUE(fx->activeSelf());
    h.RunSeconds(0.2);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(TheObjectPool::Get("timed", false), fx);
    // Only the start of the text is compared, because the time after it varies.
    EXPECT_EQ(fx->GetComponent<PoolObject>()->ToString().rfind("timed 0 Time: ", 0), 0u);

    PoolExtensionMethods::PoolSetActive(fx, false);
    EXPECT_FALSE(fx->activeSelf());
    PoolExtensionMethods::PoolSetActive(fx, true);
    EXPECT_TRUE(fx->activeSelf());
}

TEST_F(PoolTest, SceneObjectsAndMaterials) {
    GameObject* go = GameObject::Create("Pools");
    go->SetActive(false);
    auto* pool = go->AddComponent<TheObjectPool>();
    // Two scene objects share this name, and the lookup returns the one listed first.
    GameObject* first = GameObject::Create("Spot");
    pool->m_sceneObjects = {first, GameObject::Create("Spot"), GameObject::Create("Other")};
    // Pools are added while the manager is inactive, so they are in the list when it wakes. The
    // second call repeats tag "A" and is dropped, leaving one entry.
    pool->Add(Template("A"), 1, Policy::LIMIT);
    pool->Add(Template("A"), 3, Policy::GROW);  // the tag is listed already
    go->SetActive(true);
    EXPECT_EQ(pool->m_pools.size(), 1u);
    EXPECT_EQ(TheObjectPool::GetSceneObject("Spot"), first);
    EXPECT_EQ(TheObjectPool::GetSceneObject("none"), nullptr);
    // No materials were set, so even index 0 is out of range and gives null.
    EXPECT_EQ(TheObjectPool::GetMaterial(0), nullptr);
    EXPECT_EQ(TheObjectPool::GetTransform(), go->transform());
}
