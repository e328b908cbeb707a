/*
 * Checks the order and timing of component hooks, by letting components append to a shared list
 * that is compared with the expected sequence. Objects are made and changed between calls to Step,
 * which runs a frame: Start for new components, then Update, LateUpdate and last the deferred work
 * such as Destroy and scene loads. Outside a scene build, activation acts at once, without a Step.
 * Other tests use handles and a counting routine to check delayed destruction, scene changes and
 * when routines stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Wait.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared list, so a test reads as the order itself.
struct Recorder : Component {
    // Hooks that arrive while this is null are dropped by Log, with no failure.
    std::vector<std::string>* out = nullptr;
    std::string id;
    void Log(const char* hook) const {
        if (out) out->push_back(id + "." + hook);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// On an active object AddComponent runs Awake and OnEnable before out is set, so those two go
// unrecorded and the log begins with Start. Add the recorder to an inactive object, or while a
// scene is being built, to see them.
Recorder* AddRecorder(GameObject* go, std::vector<std::string>& log, std::string id) {
    auto* r = go->AddComponent<Recorder>();
    r->out = &log;
    r->id = std::move(id);
    return r;
}

}  // namespace

TEST(Lifecycle, HooksRunInTheDocumentedOrderAcrossFrames) {
    std::vector<std::string> log;  // outlives the harness, whose shutdown still records
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("A");
    // Added while its object is inactive, so the recorder is ready before its first hook.
    go->SetActive(false);
    AddRecorder(go, log, "a");
    EXPECT_TRUE(log.empty()) << "nothing wakes on an inactive object";
    go->SetActive(true);
    h.Step();
    // Off and on again between frames gives OnDisable and OnEnable at once, but no second Awake or
    // Start.
    go->SetActive(false);
    go->SetActive(true);
    h.Step();
    // The destroy is deferred, so the object still gets Update and LateUpdate in this frame before
    // OnDisable and OnDestroy.
    Object::Destroy(go);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                             "a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate", "a.Update",
                                             "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

namespace {
// The hooks below use it without a null check, so it has to point at a live list for as long as a
// harness steps these components.
std::vector<std::string>* g_hooks = nullptr;
struct OnlyUpdate : Component {
    void Update() override { g_hooks->push_back(gameObject()->name() + ".Update"); }
};
struct OnlyLate : Component {
    void LateUpdate() override { g_hooks->push_back(gameObject()->name() + ".LateUpdate"); }
};
// Has no Update of its own; it must be reached through the one it inherits.
struct InheritsUpdate : OnlyUpdate {};
struct Neither : Component {
    void Start() override { g_hooks->push_back(gameObject()->name() + ".Start"); }
};
}  // namespace

TEST(Lifecycle, UpdateAndLateUpdateReachEveryClassWithThemInOrder) {
    std::vector<std::string> log;
    g_hooks = &log;
    {
        engine::testing::Harness h;
        GameObject* a = GameObject::Create("a");
        a->AddComponent<OnlyUpdate>();
        a->AddComponent<OnlyLate>();
        GameObject::Create("b")->AddComponent<Neither>();
        GameObject::Create("c")->AddComponent<InheritsUpdate>();
        GameObject* copy = GameObject::Instantiate(a);
        h.Step();
        // Each phase finishes for all objects before the next begins, so b's Start precedes a's
        // Update. The copy, made last, comes last in both of its phases.
        EXPECT_EQ(log, (std::vector<std::string>{"b.Start", "a.Update", "c.Update", "a(Clone).Update", "a.LateUpdate",
                                                 "a(Clone).LateUpdate"}));
        log.clear();
        a->GetComponent<OnlyUpdate>()->SetEnabled(false);
        h.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"c.Update", "a(Clone).Update", "a.LateUpdate", "a(Clone).LateUpdate"}));
        Object::Destroy(copy);
        h.Step();
        log.clear();
        a->GetComponent<OnlyUpdate>()->SetEnabled(true);
        h.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"c.Update", "a.Update", "a.LateUpdate"})) << "enabled again: last in line";
    }
    g_hooks = nullptr;
}

TEST(Lifecycle, SceneObjectsWakeOnlyAfterTheWholeSceneIsBuilt) {
    std::vector<std::string> log;  // outlives the harness, whose shutdown still records
    engine::testing::Harness h;
    SceneManager::Register("S", 0, [&](Scene&) {
        GameObject* a = GameObject::Create("A");
        AddRecorder(a, log, "a");
        GameObject* b = GameObject::Create("B", a);
        AddRecorder(b, log, "b");
        // Logged before the builder returns, so finding it ahead of both Awakes shows that waking
        // waits for the build.
        log.push_back("built");
        GameObject* hidden = GameObject::Create("Hidden");
        hidden->SetActive(false);
        AddRecorder(hidden, log, "hidden");
    });
    SceneManager::LoadScene("S");
    EXPECT_TRUE(log.empty()) << "a synchronous load applies at the end of the frame";
    h.Step();
    // The load came at the end of the frame, after its Start and Update phases, so those hooks
    // wait for the next Step. Hidden stays out of both logs.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, InactiveParentKeepsChildrenAsleepUntilActivated) {
    std::vector<std::string> log;  // outlives the harness, whose shutdown still records
    engine::testing::Harness h;
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    AddRecorder(child, log, "c");
    EXPECT_FALSE(child->activeInHierarchy());
    h.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    std::vector<std::string> log;  // outlives the harness, whose shutdown still records
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("G");
    go->SetActive(false);
    Recorder* r = AddRecorder(go, log, "r");
    // Done before activation: Awake depends on the object being active, OnEnable also on the
    // component being enabled.
    r->SetEnabled(false);
    go->SetActive(true);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartOnTheNextFrame) {
    std::vector<std::string> log;  // outlives the harness, whose shutdown still records
    engine::testing::Harness h;
    struct Spawner : Component {
        std::vector<std::string>* out;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Awake and OnEnable run inside this call, while out is still null, which is why the
            // log stays empty for this frame.
            auto* r = gameObject()->AddComponent<Recorder>();
            r->out = out;
            r->id = "late";
        }
    };
    GameObject* go = GameObject::Create("G");
    go->AddComponent<Spawner>()->out = &log;
    h.Step();  // Spawner starts and adds the recorder during its Update
    EXPECT_TRUE(log.empty()) << "awoken at once, but not started or updated this frame";
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the harness, whose shutdown still records
    engine::testing::Harness h;
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override { Object::Destroy(victim.get()); }
    };
    GameObject* killer = GameObject::Create("K");
    GameObject* victim = GameObject::Create("V");
    AddRecorder(victim, log, "v");
    // Killer is enabled after the recorder, so the victim's Update has already run when Destroy is
    // called. The victim's LateUpdate comes after that call and shows the object was still alive.
    killer->AddComponent<Killer>()->victim = victim;
    Ref<GameObject> ref(victim);
    h.Step();
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    EXPECT_EQ(log, (std::vector<std::string>{"v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST(Lifecycle, DestroyWithDelayWaitsThatLong) {
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("G");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    h.RunSeconds(0.4);
    EXPECT_TRUE(ref);
    // 0.4 s plus 0.2 s is 0.6 s, past the 0.5 s delay; the check at 0.4 s fell short of it.
    h.RunSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, RefReadsEmptyAfterDestroyAndSlotReuseDoesNotRevive) {
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ra(a);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra.get(), nullptr);
    // If the new object takes A's old slot, a handle that knew only the slot would now read as B.
    GameObject* b = GameObject::Create("B");  // likely reuses the slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
    Object::Destroy(nullptr);           // accepted quietly
    Object::DestroyImmediate(nullptr);  // accepted quietly
}

TEST(Lifecycle, DontDestroyOnLoadObjectsSurviveSceneLoads) {
    engine::testing::Harness h;
    SceneManager::Register("One", 0, [](Scene&) { GameObject::Create("Local"); });
    SceneManager::Register("Two", 1, [](Scene&) {});
    SceneManager::LoadScene("One");
    h.Step();
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    Ref<GameObject> local(GameObject::Find("Local"));
    // Must hold before the second load, or the later check that Local is gone would prove nothing.
    ASSERT_TRUE(local);
    Ref<GameObject> kept(keeper);
    SceneManager::LoadScene("Two");
    h.Step();
    EXPECT_FALSE(local);
    EXPECT_TRUE(kept);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
}

TEST(Lifecycle, DeactivatingStopsRoutinesButDisablingAComponentDoesNot) {
    engine::testing::Harness h;
    struct Ticker : Component {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await NextFrame();
            }
        }
    };
    GameObject* go = GameObject::Create("G");
    auto* t = go->AddComponent<Ticker>();
    // The routine runs up to its first co_await at once, so ticks is 1 here and 4 after three
    // frames.
    t->StartCoroutine(t->Tick());
    h.Step(3);
    EXPECT_EQ(t->ticks, 4);
    t->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(t->ticks, 6) << "a disabled component's routines go on";
    go->SetActive(false);
    h.Step(2);
    EXPECT_EQ(t->ticks, 6) << "deactivation stops them";
    // A stopped routine is not resumed by activation; it would have to be started again.
    go->SetActive(true);
    h.Step(2);
    EXPECT_EQ(t->ticks, 6) << "and they do not come back";
}
