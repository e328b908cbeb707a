/*
 * Tests the object tree: how placement combines through parents, how objects and components are
 * found, how a template is copied, and when the hierarchy version moves. Apart from the pure
 * rotation test, the tests run inside a harness and build a small tree, mostly by passing the
 * parent to GameObject::Create. Changes such as re-parenting are checked straight away, while
 * Object::Destroy needs a Step before its effect can be seen. The small component types in between
 * serve as things to look up, copy or count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Carries two handles and a plain value, so a copy can be checked for remapped handles, kept
// handles and copied values.
struct Holder : Component {
    Ref<GameObject> other;
    Ref<Component> otherComponent;
    int value = 0;
};

struct Counter : Component {
    // Shared by all instances and not reset by the type itself, so a test sets it to zero before
    // counting.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

}  // namespace

TEST(Hierarchy, WorldPlacementComposesThroughParents) {
    engine::testing::Harness h;
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({1, 2, 3});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent);
    child->transform()->SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0),
    // then moved by (1, 2, 3), giving (3, 2, 3).
    ExpectNear(child->transform()->position(), {3, 2, 3});
    // SetPosition takes a world position, so the local one has to be worked out back through the
    // parent's move, turn and scale.
    child->transform()->SetPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {0, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
}

TEST(Hierarchy, ReparentingKeepsOrResetsWorldPlacement) {
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({10, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({1, 1, 1});
    b->SetParent(a, true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    // Keeping the world position makes the local one the difference: 1 - 10 = -9 on X, while Y and
    // Z stay at 1.
    ExpectNear(b->transform()->localPosition(), {-9, 1, 1});
    b->SetParent(nullptr, true);
    b->transform()->SetLocalPosition({1, 1, 1});
    // With false the local (1, 1, 1) is kept, so the parent's X of 10 now adds to it and world X
    // becomes 11.
    b->SetParent(a, false);
    ExpectNear(b->transform()->position(), {11, 1, 1});
}

TEST(Hierarchy, ParentingUnderOwnDescendantIsRefused) {
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    b->transform()->SetParent(nullptr);
    // Allowed, because B was detached on the line before and is no longer below A. The later
    // attempt under C, a real child, is the one that would close a loop.
    a->SetParent(b);
    a->SetParent(nullptr);
    GameObject* c = GameObject::Create("C", a);
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(Log::Contains("own descendant"));
}

TEST(Hierarchy, LookRotationAndEulerRoundTrip) {
    struct Case {
        Vector3 euler;
    };
    for (Case c : {Case{{0, 0, 0}}, Case{{30, 0, 0}}, Case{{0, 120, 0}}, Case{{10, 20, 30}}, Case{{350, 45, 5}}}) {
        Quaternion q = Quaternion::Euler(c.euler);
        // Different angle triples can describe the same rotation, so the round trip is compared by
        // the angle between the rotations, not number by number.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << c.euler;
    }
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), {1, 0, 0});
}

TEST(Hierarchy, FindByNameAndPathSkipsInactive) {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    leaf->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    // A path given to a transform starts below it, while GameObject::Find above takes the path
    // from the root's own name.
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
    // Leaf's own flag is untouched; an inactive parent is enough to hide it from Find.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
}

TEST(Hierarchy, GetComponentsHonourActivityUnlessAskedForInactive) {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    child->AddComponent<Holder>();
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Holder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Holder>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Holder>(true).size(), 1u);
    EXPECT_NE(child->GetComponentInParent<Transform>(true), nullptr);
}

namespace {
struct Base : Component {};
struct Derived : Base {};
// An interface outside the Component tree: GetComponent can reach it only through a class that
// derives from both. In WithFace the Face part has its own address, so the lookup must return an
// adjusted pointer.
struct Face {
    virtual ~Face() = default;
};
struct WithFace : Component, Face {};
}  // namespace

TEST(Hierarchy, GetComponentFindsDerivedClassesAndInterfacesEveryTime) {
    engine::testing::Harness h;
    GameObject* mixed = GameObject::Create("Mixed");
    mixed->AddComponent<Holder>();
    auto* derived = mixed->AddComponent<Derived>();
    auto* faced = mixed->AddComponent<WithFace>();
    GameObject* plain = GameObject::Create("Plain");
    auto* base = plain->AddComponent<Base>();
    // Asked twice: the second answer comes from what the first one learnt about each class.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(mixed->GetComponent<Base>(), derived);
        EXPECT_EQ(mixed->GetComponent<Derived>(), derived);
        EXPECT_EQ(mixed->GetComponent<Face>(), static_cast<Face*>(faced));
        EXPECT_EQ(mixed->GetComponent<Counter>(), nullptr);
        EXPECT_EQ(mixed->GetComponents<Component>().size(), 4u) << "the transform and three more";
        EXPECT_EQ(plain->GetComponent<Base>(), base);
        EXPECT_EQ(plain->GetComponent<Derived>(), nullptr) << "a base is not one of its derived classes";
        EXPECT_EQ(plain->GetComponent<Face>(), nullptr);
    }
    // What was learnt about Derived being a Base still holds, but the component itself is gone
    // after the Step, so the answer must become null.
    Object::Destroy(derived);
    h.Step();
    EXPECT_EQ(mixed->GetComponent<Base>(), nullptr) << "a destroyed component is not found";
    EXPECT_EQ(mixed->GetComponent<Face>(), static_cast<Face*>(faced));
}

TEST(Hierarchy, InstantiateCopiesDeeplyAndRemapsInternalHandles) {
    engine::testing::Harness h;
    GameObject* tmpl = GameObject::Create("Visitor");
    GameObject* head = GameObject::Create("Head", tmpl);
    GameObject* outside = GameObject::Create("Outside");
    auto* holder = tmpl->AddComponent<Holder>();
    holder->other = head;
    holder->otherComponent = outside->transform();
    holder->value = 7;
    head->transform()->SetLocalPosition({0, 1.7f, 0});

    Counter::awakes = 0;
    tmpl->AddComponent<Counter>();
    EXPECT_EQ(Counter::awakes, 1);
    // Adding Counter to the active template woke it once; the copy's own Counter brings the count
    // to two.
    GameObject* copy = GameObject::Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Visitor(Clone)");
    EXPECT_EQ(Counter::awakes, 2) << "the copy wakes once, after it is complete";
    auto* copied = copy->GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    ASSERT_TRUE(copied->other);
    EXPECT_EQ(copied->other.get(), copy->child(0)) << "handles into the copied hierarchy point at the copy";
    EXPECT_EQ(copied->otherComponent.get(), outside->transform()) << "handles outside it are kept";
    EXPECT_EQ(copy->child(0)->name(), "Head");
    EXPECT_NEAR(copy->child(0)->transform()->localPosition().y, 1.7f, 1e-6f);
    EXPECT_EQ(holder->other.get(), head) << "the template is untouched";
    EXPECT_EQ(GameObject::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST(Hierarchy, SiblingOrderCanBeChanged) {
    engine::testing::Harness h;
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    // The order goes from a, b, c to b, c, a, and after SetSiblingIndex(0) to c, b, a, which puts
    // a at index 2.
    a->SetAsLastSibling();
    EXPECT_EQ(p->child(0), b);
    EXPECT_EQ(p->child(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->child(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

// Everything a binding found by walking names depends on moves the hierarchy version; moving an
// object does not (animated bones move every frame and keep their bindings).
TEST(Hierarchy, TheVersionChangesWithEveryChangeOfNamesAndStructure) {
    // One row of the table: a label for failures, a change applied to Root with children A and B,
    // and whether the version must move.
    struct Case {
        const char* what;
        std::function<void(GameObject* root, GameObject* a, GameObject* b)> change;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"re-parent", [](GameObject*, GameObject* a, GameObject* b) { b->SetParent(a); }, true},
        {"re-parent to the scene root", [](GameObject*, GameObject*, GameObject* b) { b->SetParent(nullptr); }, true},
        {"rename", [](GameObject*, GameObject* a, GameObject*) { a->SetName("A2"); }, true},
        {"add a child", [](GameObject*, GameObject* a, GameObject*) { GameObject::Create("c", a); }, true},
        {"add a root", [](GameObject*, GameObject*, GameObject*) { GameObject::Create("other"); }, true},
        {"destroy at once", [](GameObject*, GameObject* a, GameObject*) { Object::DestroyImmediate(a); }, true},
        {"sibling order", [](GameObject*, GameObject*, GameObject* b) { b->SetAsFirstSibling(); }, true},
        {"root order", [](GameObject* root, GameObject*, GameObject*) {
             GameObject::Create("other");
             root->SetAsLastSibling();
         }, true},
        {"instantiate", [](GameObject* root, GameObject* a, GameObject*) { GameObject::Instantiate(a, root->transform()); }, true},
        {"replace the transform", [](GameObject*, GameObject* a, GameObject*) { a->ReplaceTransform<Transform>(); }, true},
        {"move, turn and scale", [](GameObject*, GameObject* a, GameObject*) {
             // Three placement changes share one row: if any of them moved the version, the row
             // would fail.
             a->transform()->SetLocalPosition({1, 2, 3});
             a->transform()->SetLocalEulerAngles({0, 40, 0});
             a->transform()->SetLocalScale({2, 2, 2});
         }, false},
        {"deactivate", [](GameObject*, GameObject* a, GameObject*) { a->SetActive(false); }, false},
        {"add a component", [](GameObject*, GameObject* a, GameObject*) { a->AddComponent<Holder>(); }, false},
        {"same parent again", [](GameObject* root, GameObject* a, GameObject*) { a->SetParent(root); }, false},
    };
    for (const auto& c : cases) {
        engine::testing::Harness h;
        GameObject* root = GameObject::Create("Root");
        GameObject* a = GameObject::Create("A", root);
        GameObject* b = GameObject::Create("B", root);
        // Read after the tree is built, since creating objects moves the version too. The check
        // below asks only whether it differs, not by how much.
        const uint64_t before = GameObject::hierarchyVersion();
        c.change(root, a, b);
        EXPECT_EQ(GameObject::hierarchyVersion() != before, c.changes) << c.what;
    }
    // A destroy at the end of the frame counts when the object leaves.
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A", GameObject::Create("Root"));
    h.Step();
    const uint64_t before = GameObject::hierarchyVersion();
    h.Step();
    EXPECT_EQ(GameObject::hierarchyVersion(), before) << "a frame with no change";
    // The object leaves during the next Step, so the version is compared after it. The quiet frame
    // before shows that Step alone does not move it.
    Object::Destroy(a);
    h.Step();
    EXPECT_NE(GameObject::hierarchyVersion(), before) << "deferred destroy";
}
