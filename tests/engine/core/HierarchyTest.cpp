#include <gtest/gtest.h>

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

struct Holder : Component {
    Ref<GameObject> other;
    Ref<Component> otherComponent;
    int value = 0;
};

struct Counter : Component {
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
    ExpectNear(child->transform()->position(), {3, 2, 3});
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
    ExpectNear(b->transform()->localPosition(), {-9, 1, 1});
    b->SetParent(nullptr, true);
    b->transform()->SetLocalPosition({1, 1, 1});
    b->SetParent(a, false);
    ExpectNear(b->transform()->position(), {11, 1, 1});
}

TEST(Hierarchy, ParentingUnderOwnDescendantIsRefused) {
    engine::testing::Harness h;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    b->transform()->SetParent(nullptr);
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
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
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
    a->SetAsLastSibling();
    EXPECT_EQ(p->child(0), b);
    EXPECT_EQ(p->child(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->child(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}
