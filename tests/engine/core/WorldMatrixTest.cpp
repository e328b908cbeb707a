#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// The world matrix from scratch: the local placements composed up the chain.
Matrix4x4 Composed(const Transform* t) {
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? Composed(t->parent()) * local : local;
}

// A grandparent, a parent and a child, plus a second root to move things under.
struct Chain {
    GameObject* top = GameObject::Create("Top");
    GameObject* middle = GameObject::Create("Middle", top);
    GameObject* leaf = GameObject::Create("Leaf", middle);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    Chain() {
        top->transform()->SetLocalPosition({1, 2, 3});
        middle->transform()->SetLocalEulerAngles({0, 30, 0});
        middle->transform()->SetLocalScale({2, 2, 2});
        leaf->transform()->SetLocalPosition({0, 0, 1});
        elsewhere->transform()->SetLocalPosition({-4, 0, 0});
        elsewhere->transform()->SetLocalEulerAngles({10, 0, 0});
    }
};

}  // namespace

// Matrices are kept between queries; whatever moves the leaf's world placement (its own
// placement, an ancestor's, its place in the hierarchy) is seen by the next query.
TEST(WorldMatrix, KeptMatricesFollowEveryChange) {
    engine::testing::Harness h;
    struct Change {
        const char* what;
        std::function<void(Chain&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](Chain&) {}},
        {"grandparent moved", [](Chain& c) { c.top->transform()->SetLocalPosition({5, 0, 0}); }},
        {"parent turned", [](Chain& c) { c.middle->transform()->SetLocalRotation(Quaternion::Euler({0, 0, 45})); }},
        {"parent scaled", [](Chain& c) { c.middle->transform()->SetLocalScale({1, 3, 1}); }},
        {"leaf placed in the world", [](Chain& c) { c.leaf->transform()->SetPosition({7, 7, 7}); }},
        {"leaf turned in the world", [](Chain& c) { c.leaf->transform()->SetRotation(Quaternion::Euler({0, 90, 0})); }},
        {"leaf placed like another", [](Chain& c) { c.leaf->transform()->CopyPlacementFrom(*c.elsewhere->transform()); }},
        {"parent moved under another root, placement kept", [](Chain& c) { c.middle->SetParent(c.elsewhere, false); }},
        {"leaf moved under another root", [](Chain& c) { c.leaf->transform()->SetParent(c.elsewhere->transform(), true); }},
        {"parent detached", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        Chain c;
        const Transform* leaf = c.leaf->transform();
        const uint64_t before = leaf->worldStamp();
        (void)leaf->localToWorldMatrix();
        (void)leaf->worldToLocalMatrix();
        (void)c.middle->transform()->localToWorldMatrix();
        const Matrix4x4 old = Composed(leaf);
        change.apply(c);
        const Matrix4x4 now = Composed(leaf);
        EXPECT_EQ(leaf->localToWorldMatrix().m, now.m);
        EXPECT_EQ(leaf->worldToLocalMatrix().m, now.inverse().m);
        const Vector3 at = now.MultiplyPoint3x4({}), position = leaf->position();
        EXPECT_NEAR(position.x, at.x, 1e-5f);
        EXPECT_NEAR(position.y, at.y, 1e-5f);
        EXPECT_NEAR(position.z, at.z, 1e-5f);
        if (now.m != old.m) EXPECT_NE(leaf->worldStamp(), before);
        else if (change.what == std::string("nothing")) EXPECT_EQ(leaf->worldStamp(), before);
        const bool middleIsRoot = !c.middle->parent();
        Object::DestroyImmediate(c.top);
        Object::DestroyImmediate(c.elsewhere);
        if (middleIsRoot) Object::DestroyImmediate(c.middle);
    }
}

// A copy sits where it is put, not where the original's kept matrices say.
TEST(WorldMatrix, ACopyTakesItsOwnPlace) {
    engine::testing::Harness h;
    Chain c;
    (void)c.leaf->transform()->localToWorldMatrix();
    GameObject* copy = GameObject::Instantiate(c.leaf, c.elsewhere->transform());
    EXPECT_EQ(copy->transform()->localToWorldMatrix().m, Composed(copy->transform()).m);
    EXPECT_NE(copy->transform()->localToWorldMatrix().m, c.leaf->transform()->localToWorldMatrix().m);
}
