/*
 * Checks the matrices and positions that transforms keep between queries against a reference
 * computed afresh from the local placements. The tests build a small hierarchy, query it so that
 * kept values exist, change it, and then compare every result with the reference. World stamps are
 * read before and after a change to see that a moved placement is announced. The order matters:
 * without the queries before a change there would be nothing kept that could go stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// The world matrix from scratch: the local placements composed up the chain.
Matrix4x4 Composed(const Transform* t) {
    // Reads local values and nothing kept for the world, so a stale world matrix cannot leak into
    // the reference. The parent's matrix stands on the left: a point is first placed by its own
    // transform and then by each ancestor, up to the root, whose local matrix is its world matrix.
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? Composed(t->parent()) * local : local;
}

// A grandparent, a parent and a child, plus a second root to move things under.
struct Chain {
    // The members are initialised in the order they are declared, so each parent exists before the
    // child that names it. The pointers do not own the objects; each test that needs them gone
    // destroys them itself.
    GameObject* top = GameObject::Create("Top");
    GameObject* middle = GameObject::Create("Middle", top);
    GameObject* leaf = GameObject::Create("Leaf", middle);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    Chain() {
        // Every level contributes something different: the top a shift, the middle a turn and a
        // scale of 2, the leaf an offset of 1 that becomes 2 in the world. A level left out of a
        // composed matrix therefore changes the result.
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
    // Each change starts from a fresh Chain, so the entries are independent of one another and can
    // be reordered or extended freely.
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
        // The stamp is taken before the queries and the change, so the untouched case also shows
        // that mere reading leaves it alone.
        const uint64_t before = leaf->worldStamp();
        (void)leaf->localToWorldMatrix();
        (void)leaf->worldToLocalMatrix();
        (void)c.middle->transform()->localToWorldMatrix();
        // The reference from before the change tells later whether the leaf's world placement
        // really moved.
        const Matrix4x4 old = Composed(leaf);
        change.apply(c);
        const Matrix4x4 now = Composed(leaf);
        // Compared exactly, not within a tolerance: the kept matrix must come from the same
        // multiplications in the same order as Composed. Another way of composing could differ in
        // the last bits and fail here.
        EXPECT_EQ(leaf->localToWorldMatrix().m, now.m);
        EXPECT_EQ(leaf->worldToLocalMatrix().m, now.inverse().m);
        // The origin sent through the matrix is the leaf's world position. It is compared within a
        // tolerance because position() may get there by another route than the matrix.
        const Vector3 at = now.MultiplyPoint3x4({}), position = leaf->position();
        EXPECT_NEAR(position.x, at.x, 1e-5f);
        EXPECT_NEAR(position.y, at.y, 1e-5f);
        EXPECT_NEAR(position.z, at.z, 1e-5f);
        // A position set in the world reads back as set.
        if (change.what == std::string("leaf placed in the world")) {
            EXPECT_EQ(position.x, 7);
            EXPECT_EQ(position.y, 7);
            EXPECT_EQ(position.z, 7);
        }
        // A different matrix demands a different stamp. A change that happens to leave the matrix
        // equal may or may not give a new stamp; just the untouched case demands that it stays.
        if (now.m != old.m) {
            EXPECT_NE(leaf->worldStamp(), before);
        } else if (change.what == std::string("nothing")) {
            EXPECT_EQ(leaf->worldStamp(), before);
        }
        // Must be read before anything is destroyed: a middle that still hangs under one of the
        // two roots goes with it, and its pointer may not be used after that. Once detached, it
        // has to be destroyed separately.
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
    // The original's matrix was queried just before, so the copy is made from a transform that
    // holds a kept matrix for another place.
    GameObject* copy = GameObject::Instantiate(c.leaf, c.elsewhere->transform());
    EXPECT_EQ(copy->transform()->localToWorldMatrix().m, Composed(copy->transform()).m);
    EXPECT_NE(copy->transform()->localToWorldMatrix().m, c.leaf->transform()->localToWorldMatrix().m);
}

namespace {

// A transform kind of its own, to replace a transform in the middle of a chain.
class OtherTransform : public Transform {
public:
    // Copies as the derived type, so a copy made through a Transform pointer is an OtherTransform
    // again.
    std::unique_ptr<Transform> Clone() const override { return std::make_unique<OtherTransform>(*this); }
};
// Carries no data; it serves to put a component on the middle object and switch it off while
// matrices are kept.
class Marker : public Component {};

}  // namespace

// World stamps are kept per transform and marked from above; a sequence of changes with queries
// of only some of the chain in between must still leave every kept matrix right.
TEST(WorldMatrix, KeptStampsFollowChangesBetweenPartialQueries) {
    engine::testing::Harness h;
    using Step = std::function<void(Chain&)>;
    // The read helpers query one object each and discard the result. Reading the middle can leave
    // the leaf stale, while reading the leaf needs its ancestors, so the chain ends up partly
    // fresh and partly stale.
    auto readMiddle = [](Chain& c) { (void)c.middle->transform()->localToWorldMatrix(); };
    auto readLeaf = [](Chain& c) { (void)c.leaf->transform()->worldToLocalMatrix(); };
    auto readTop = [](Chain& c) { (void)c.top->transform()->position(); };
    auto moveTop = [](Chain& c) { c.top->transform()->Translate({0.5f, 0, 0}); };
    auto readLeafPosition = [](Chain& c) { (void)c.leaf->transform()->position(); };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the first case the top goes from x 1 to 1.5, the middle is read, and the top goes on to
    // 2. The leaf was not read in between and is still stale from the first move, while the middle
    // is fresh again; the second move must reach the middle all the same. The other cases mix
    // fresh and stale levels with new parents, replaced transforms and world placements.
    const Case cases[] = {
        {"grandparent moved twice, the parent read in between", {moveTop, readMiddle, moveTop}},
        {"grandparent moved, read, moved again", {moveTop, readTop, moveTop, readLeaf, moveTop}},
        {"parent moved under another root, which then moves",
         {[](Chain& c) { c.middle->SetParent(c.elsewhere, false); }, readLeaf,
          [](Chain& c) { c.elsewhere->transform()->SetLocalPosition({0, 9, 0}); }}},
        {"old parent moves after the leaf left it",
         {[](Chain& c) { c.leaf->SetParent(c.elsewhere, false); }, readLeaf, moveTop, readMiddle}},
        {"parent's transform replaced, then moved",
         {[](Chain& c) { c.middle->ReplaceTransform<OtherTransform>(); }, readLeaf,
          [](Chain& c) { c.middle->transform()->SetLocalScale({4, 1, 1}); }}},
        {"parent deactivated, moved and activated",
         {[](Chain& c) { c.middle->SetActive(false); }, readLeaf,
          [](Chain& c) { c.middle->transform()->SetLocalPosition({0, 0, -2}); }, readLeaf,
          [](Chain& c) { c.middle->SetActive(true); }}},
        {"a component added to the parent and disabled, the grandparent moved",
         {[](Chain& c) { c.middle->AddComponent<Marker>(); }, readLeaf, moveTop,
          [](Chain& c) { c.middle->GetComponent<Marker>()->SetEnabled(false); }}},
        {"leaf re-parented back where it was",
         {[](Chain& c) { c.leaf->SetParent(c.elsewhere, false); }, readLeaf,
          [](Chain& c) { c.leaf->SetParent(c.middle, false); }}},
        {"leaf placed in the world, then the grandparent moved",
         {[](Chain& c) { c.leaf->transform()->SetPosition({3, 1, 0}); }, readLeafPosition, moveTop}},
        {"leaf placed in the world while the parent waits for a look up, then the parent moved",
         {moveTop, [](Chain& c) { c.leaf->transform()->SetPosition({0, 4, 0}); }, readLeafPosition,
          [](Chain& c) { c.middle->transform()->SetLocalPosition({1, 0, 0}); }}},
        {"parent placed in the world twice, the leaf read in between",
         {[](Chain& c) { c.middle->transform()->SetPosition({2, 0, 2}); }, readLeafPosition,
          [](Chain& c) { c.middle->transform()->SetPosition({-2, 1, 0}); }, readTop, moveTop}},
        {"leaf placed in the world, then moved under another root",
         {[](Chain& c) { c.leaf->transform()->SetPosition({1, 1, 1}); }, readLeafPosition,
          [](Chain& c) { c.leaf->SetParent(c.elsewhere, true); }}},
        {"leaf placed in the world, then its parent's transform replaced",
         {[](Chain& c) { c.leaf->transform()->SetPosition({1, 0, 5}); }, readLeafPosition,
          [](Chain& c) { c.middle->ReplaceTransform<OtherTransform>(); }, moveTop}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Chain c;
        // Every object is queried once, so all four start with kept matrices in both directions.
        for (GameObject* g : {c.top, c.middle, c.leaf, c.elsewhere}) (void)g->transform()->worldToLocalMatrix();
        std::vector<uint64_t> stamps;
        for (const auto& step : test.steps) {
            // Taken before each step; the first entry is the leaf's stamp before the whole
            // sequence and is compared with the stamp at the end.
            stamps.push_back(c.leaf->transform()->worldStamp());
            step(c);
        }
        // All four are compared, not the leaf alone, because a change that went down the wrong
        // branch could leave another object with an old matrix.
        for (GameObject* g : {c.top, c.middle, c.leaf, c.elsewhere}) {
            SCOPED_TRACE(g->name());
            const Matrix4x4 now = Composed(g->transform());
            EXPECT_EQ(g->transform()->localToWorldMatrix().m, now.m);
            EXPECT_EQ(g->transform()->worldToLocalMatrix().m, now.inverse().m);
            const Vector3 at = now.MultiplyPoint3x4({}), position = g->transform()->position();
            EXPECT_NEAR(position.x, at.x, 1e-4f);
            EXPECT_NEAR(position.y, at.y, 1e-4f);
            EXPECT_NEAR(position.z, at.z, 1e-4f);
        }
        // Each case moves the leaf's world placement at some step: its stamp has grown.
        EXPECT_LT(stamps.front(), c.leaf->transform()->worldStamp());
        // Both answers are needed before the roots are destroyed, since afterwards these pointers
        // may lead to objects that went with their parent.
        const bool middleIsRoot = !c.middle->parent(), leafIsRoot = !c.leaf->parent();
        Object::DestroyImmediate(c.top);
        Object::DestroyImmediate(c.elsewhere);
        if (middleIsRoot) Object::DestroyImmediate(c.middle);
        if (leafIsRoot) Object::DestroyImmediate(c.leaf);
    }
}
