/*
 * Tests the animator as a state machine, with triggers, conditions, exit times and cross-fades,
 * and as the thing that writes clip poses to bones found by path. The fixture tests share one
 * small controller, while the bone tests build their own figures and clips. At 60 frames a second
 * a step count stands for clip time, so poses are checked against keys or values worked out
 * between them. Several bone tests first let the animator settle on its bones and then change the
 * hierarchy, the clip or the transforms behind its back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Animator.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A visitor that walks in, sits down on a trigger and stands up when "Sitting" goes false.
struct AnimatorFixture : ::testing::Test {
    engine::testing::Harness h;
    GameObject* visitor = nullptr;
    GameObject* hips = nullptr;
    Animator* anim = nullptr;
    // Runs before each fixture test, so triggers, states and poses do not carry over from one to
    // the next.
    void SetUp() override {
        // Looping clip of one second: the hips rise from 1 to 1.1 at the half and come back, so
        // first and last key agree and the loop has no jump.
        auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
        walk->AddPositionKey("Hips", 0, {0, 1, 0}).AddPositionKey("Hips", 0.5f, {0, 1.1f, 0}).AddPositionKey("Hips", 1, {0, 1, 0});
        auto sit = std::make_shared<AnimationClip>("SitDown", 0.5f, false);
        sit->AddPositionKey("Hips", 0, {0, 1, 0}).AddPositionKey("Hips", 0.5f, {0, 0.5f, 0});
        // The only rotation key of this track, so the clip holds this turn rather than easing into
        // it. Read back as an Euler angle, -20 appears as 340.
        sit->AddRotationKey("Hips", 0.5f, Vector3{-20, 0, 0});
        auto c = std::make_shared<AnimatorController>("Visitor");
        c->AddTrigger("SitDown").AddTrigger("GoodEmotion").AddBool("Sitting").AddFloat("Speed", 0);
        // The first state added is the one the animator starts in and returns to after being
        // re-enabled.
        c->AddState("Walk", walk);
        c->AddState("SitDown", sit);
        // States without a clip write no pose, so the bones stay as the previous state left them.
        c->AddState("Sitting");
        c->AddState("Happy");
        // Has to remain the first transition added: the cross-fade test changes its duration
        // through transitions[0]. A duration of 0 switches at once.
        c->AddTransition("Walk", "SitDown", 0).If("SitDown");
        // Exit time counts in clip lengths, so 1 is the end of the clip, here 0.5 s or 30 frames.
        c->AddTransition("SitDown", "Sitting", 0).ExitTime(1);
        // Both conditions must hold. "Sitting" starts out false, so it is the speed of 0 that
        // keeps a visitor seated in tests that set neither.
        c->AddTransition("Sitting", "Walk", 0).IfNot("Sitting").Greater("Speed", 0.5f);
        c->AddAnyStateTransition("Happy", 0).If("GoodEmotion");
        visitor = GameObject::Create("Visitor");
        hips = GameObject::Create("Hips", visitor);
        anim = visitor->AddComponent<Animator>(c);
    }
};

TEST_F(AnimatorFixture, AStateClipMovesTheNamedBoneAndLoops) {
    EXPECT_EQ(anim->currentStateName(), "Walk");
    h.Step(30);  // 0.5 s: the top of the step
    EXPECT_NEAR(hips->transform()->localPosition().y, 1.1f, 1e-3);
    // 90 frames in all make 1.5 s. The pose wraps round to 0.5 s, but normalizedTime goes on
    // counting and is not cut back to 0.5.
    h.Step(60);  // 1.5 s: looped round to the top again
    EXPECT_NEAR(hips->transform()->localPosition().y, 1.1f, 1e-3);
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-3);
}

TEST_F(AnimatorFixture, ATriggerFiresItsTransitionOnceAndIsUsedUp) {
    anim->SetTrigger("SitDown");
    EXPECT_TRUE(anim->IsTriggerSet("SitDown"));
    h.Step();
    EXPECT_EQ(anim->currentStateName(), "SitDown");
    EXPECT_FALSE(anim->IsTriggerSet("SitDown")) << "used up by the transition";
    // The clip needs 30 frames; the two extra leave room for the transition itself.
    h.Step(32);  // the clip ends at 0.5 s; its exit time leads on
    EXPECT_EQ(anim->currentStateName(), "Sitting");
    EXPECT_NEAR(hips->transform()->localPosition().y, 0.5f, 1e-3) << "the pose of the clip's end stays";
    EXPECT_NEAR(hips->transform()->localEulerAngles().x, 340, 1e-2);
}

TEST_F(AnimatorFixture, AResetTriggerDoesNotFireAndTheLogKeepsEveryCall) {
    int hash = Animator::StringToHash("SitDown");
    // The second string is put together at run time, so the hash has to depend on the characters
    // and not on where a literal is stored.
    EXPECT_EQ(hash, Animator::StringToHash(std::string("Sit") + "Down"));
    // Set by hash, yet the log below has to hold the parameter's name.
    anim->SetTrigger(hash);
    anim->ResetTrigger("SitDown");
    h.Step(3);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    anim->SetTrigger("GoodEmotion");
    anim->SetTrigger("GoodEmotion");
    // One "SitDown" and two "GoodEmotion" calls. Taking a trigger back neither removes its entry
    // nor adds one.
    ASSERT_EQ(anim->triggerLog().size(), 3u);
    EXPECT_EQ(anim->triggerLog()[0].name, "SitDown");
    EXPECT_EQ(anim->TriggerCount("GoodEmotion"), 2u);
    h.Step();
    EXPECT_EQ(anim->currentStateName(), "Happy");
    h.Step(5);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Happy") << "any-state does not re-enter itself";
}

TEST_F(AnimatorFixture, ConditionsOnBoolsAndFloatsAllHaveToHold) {
    // Play enters the state directly, with no transition leading there.
    anim->Play("Sitting");
    anim->SetBool("Sitting", true);
    h.Step(2);
    EXPECT_EQ(anim->currentStateName(), "Sitting");
    // Now the bool condition holds, but 0.2 is not above 0.5, so one true condition out of two
    // must not be enough.
    anim->SetBool("Sitting", false);
    anim->SetFloat("Speed", 0.2f);
    h.Step(2);
    EXPECT_EQ(anim->currentStateName(), "Sitting") << "the speed condition fails";
    anim->SetFloat("Speed", 0.8f);
    h.Step();
    EXPECT_EQ(anim->currentStateName(), "Walk");
    // Bools and floats keep their values after a transition, unlike a trigger, which is used up.
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.8f);
    EXPECT_FALSE(anim->GetBool("Sitting"));
}

TEST_F(AnimatorFixture, AnUnknownParameterLogsOnceAndChangesNothing) {
    anim->SetTrigger("Dance");
    anim->SetTrigger("Dance");
    anim->SetBool("SitDown", true);  // a trigger, not a bool
    // Two calls with the same unknown name give one message, so a call repeated every frame does
    // not flood the log.
    EXPECT_EQ(h.LogCount("no trigger parameter 'Dance'"), 1u);
    EXPECT_TRUE(h.LogContains("no bool parameter 'SitDown'"));
    // The failed call is still recorded, marked as not known.
    EXPECT_FALSE(anim->triggerLog()[0].known);
    h.Step();
    EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorFixture, ReEnablingStartsOverFromTheDefaultState) {
    anim->SetTrigger("SitDown");
    // One frame fires the trigger and the clip takes 30 more, so 40 is enough to be seated.
    h.Step(40);
    EXPECT_EQ(anim->currentStateName(), "Sitting");
    visitor->SetActive(false);
    visitor->SetActive(true);
    // Checked without a step: the reset belongs to the re-enabling itself, not to the next frame.
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_EQ(anim->TriggerCount("SitDown"), 1u) << "the record survives";
}

TEST_F(AnimatorFixture, ACrossFadeMovesTheBoneGraduallyToTheNewPose) {
    // Turns the instant switch into a fade of 0.5 s, or 30 frames.
    anim->controller()->transitions[0].duration = 0.5f;
    h.Step(30);  // hips at 1.1
    anim->SetTrigger("SitDown");
    h.Step();
    EXPECT_TRUE(anim->IsInTransition());
    // Fifteen frames after the trigger was set the fade is about half done. The bounds are the top
    // of the walk and the seated height, so a bone that had snapped to either would fail.
    h.Step(14);
    float y = hips->transform()->localPosition().y;
    EXPECT_LT(y, 1.1f);
    EXPECT_GT(y, 0.5f);
    // 45 frames since the trigger, well past the 30 of the fade.
    h.Step(30);
    EXPECT_FALSE(anim->IsInTransition());
}

// Bones are found the way Transform::Find walks a path, also when paths in a row share parts,
// a shorter one follows a longer one or a name repeats.
TEST(AnimationClipBones, PathsInARowFindWhatTransformFindFinds) {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Figure");
    GameObject* hips = GameObject::Create("Hips", root);
    GameObject::Create("Hips", root);  // a second "Hips": the first is the one
    GameObject* spine = GameObject::Create("Spine", hips);
    GameObject* chest = GameObject::Create("Chest", spine);
    GameObject::Create("Arm_L", chest);
    GameObject::Create("Arm_R", chest);
    GameObject* thigh = GameObject::Create("Thigh_L", hips);
    GameObject::Create("Shin_L", thigh);
    GameObject::Create("", hips);  // a nameless child, found by a path ending in '/'
    GameObject::Create("Spine", root);  // the same name at another level
    // The order matters, since one finder takes them all and what it kept from one path could
    // spoil the next. Misses are followed by hits that share their parts, and "Hips/SpineX" and
    // "Hips/Spin" share letters with "Hips/Spine" but not a whole part.
    const std::vector<std::string> paths = {
        "Hips/Spine/Chest/Arm_L", "Hips/Spine/Chest/Arm_R", "Hips/Spine/Chest", "Hips/Spine/Chest/Arm_L",
        "Hips/Spine/Chest/Arm_X", "Hips/Spine/Chest/Arm_X/Hand", "Hips/Spine/Chest/Arm_L", "Hips/Spine",
        "Hips/SpineX", "Hips/Spin", "Hips/Thigh_L/Shin_L", "Hips", "Spine", "Hips/", "Hips//Chest", "Nope/Spine",
        "Hips/Spine/Chest/Arm_L", "/Hips", "Hips/Spine/Chest/Arm_R/",
    };
    AnimationClip::BoneFinder bones(*root->transform());
    // Transform::Find supplies the expected answer, so a path that leads nowhere has to give null
    // in both.
    for (const auto& path : paths) EXPECT_EQ(bones.Find(path), root->transform()->Find(path)) << path;
    EXPECT_EQ(bones.Find(""), root->transform()) << "an empty path is the animated object";
}

// The animator keeps the bones it found between frames; every change of the hierarchy below it
// sends the pose to the bone a fresh look-up finds, and no longer to one that left the path.
TEST(AnimationClipBones, ThePoseFollowsTheBoneAfterTheHierarchyChanges) {
    struct Bones {
        GameObject* driven;  // where the pose goes now (null: nowhere)
        GameObject* left;    // a former bone that still exists and is no longer driven
    };
    struct Case {
        const char* what;
        // Makes one change to a figure that is already animated and reports where the pose should
        // go from then on.
        std::function<Bones(GameObject* figure, GameObject* hips, AnimationClip& clip)> change;
    };
    const std::vector<Case> cases = {
        {"renamed away", [](GameObject*, GameObject* hips, AnimationClip&) {
             hips->SetName("Pelvis");
             return Bones{nullptr, hips};
         }},
        {"another renamed to it", [](GameObject* figure, GameObject* hips, AnimationClip&) {
             // The old bone gives up the name first, and the other object is renamed after it was
             // created, so noticing new children would not be enough.
             hips->SetName("Pelvis");
             GameObject* other = GameObject::Create("Other", figure);
             other->SetName("Hips");
             return Bones{other, hips};
         }},
        {"destroyed and made again", [](GameObject* figure, GameObject* hips, AnimationClip&) {
             // Destroyed at once rather than at the end of a frame, so the new "Hips" has no
             // rival. No former bone is returned, because the old pointer is dead.
             Object::DestroyImmediate(hips);
             return Bones{GameObject::Create("Hips", figure), nullptr};
         }},
        {"re-parented away", [](GameObject*, GameObject* hips, AnimationClip&) {
             hips->SetParent(GameObject::Create("Elsewhere"));
             return Bones{nullptr, hips};
         }},
        {"a same-named sibling moved first", [](GameObject* figure, GameObject* hips, AnimationClip&) {
             // Of two children with the same name the first in order is the bone, so moving the
             // newcomer to the front takes the pose away from the old one.
             GameObject* second = GameObject::Create("Hips", figure);
             second->SetAsFirstSibling();
             return Bones{second, hips};
         }},
        {"a track added for a bone already there", [](GameObject*, GameObject* hips, AnimationClip& clip) {
             // The hierarchy stays as it was and the clip grows instead; "Spine" is the first
             // child of the hips and has not been driven so far.
             clip.AddPositionKey("Hips/Spine", 0, {0, 5, 0});
             return Bones{hips->child(0), nullptr};
         }},
    };
    for (const auto& c : cases) {
        engine::testing::Harness h;
        auto clip = std::make_shared<AnimationClip>("Pose", 1.0f, true);
        clip->AddPositionKey("Hips", 0, {0, 5, 0});
        auto controller = std::make_shared<AnimatorController>("Still");
        controller->AddState("Pose", clip);
        GameObject* figure = GameObject::Create("Figure");
        GameObject* hips = GameObject::Create("Hips", figure);
        GameObject::Create("Spine", hips);
        figure->AddComponent<Animator>(controller);
        // Lets the animator find its bone before the change; the check after it proves the pose
        // had arrived, so a stale bone could be caught later.
        h.Step(2);
        ASSERT_EQ(hips->transform()->localPosition().y, 5.0f) << c.what;
        const Bones bones = c.change(figure, hips, *clip);
        // Puts the former bone somewhere the clip would never place it. If it were still driven,
        // it would be back at 5 after the steps.
        if (bones.left) bones.left->transform()->SetLocalPosition({0, -1, 0});
        h.Step(2);
        if (bones.driven) {
            EXPECT_EQ(bones.driven->transform()->localPosition().y, 5.0f) << c.what;
        }
        if (bones.left) {
            EXPECT_EQ(bones.left->transform()->localPosition().y, -1.0f) << c.what << ": no longer driven";
        }
    }
}

// A track with one key holds its pose; given a second key later, it moves between them.
TEST(AnimationClipBones, ATrackGivenMoreKeysStartsToMove) {
    engine::testing::Harness h;
    auto clip = std::make_shared<AnimationClip>("Sway", 1.0f, true);
    clip->AddPositionKey("Hips", 0, {0, 1, 0}).AddRotationKey("Hips", 0, Vector3{0, 10, 0});
    auto c = std::make_shared<AnimatorController>("Sway");
    c->AddState("Sway", clip);
    GameObject* figure = GameObject::Create("Figure");
    GameObject* hips = GameObject::Create("Hips", figure);
    auto* anim = figure->AddComponent<Animator>(c);
    h.Step(20);
    EXPECT_EQ(hips->transform()->localPosition().y, 1.0f);
    // The clip is in use while it grows, so a track known to be constant must start to be sampled
    // between its keys.
    clip->AddPositionKey("Hips", 1, {0, 3, 0}).AddRotationKey("Hips", 1, Vector3{0, 50, 0});
    // Starts half way through the clip, and the pose is there without a step: the height is 1 + (3
    // - 1) * 0.5 = 2, the angle 10 + (50 - 10) * 0.5 = 30.
    anim->Play("Sway", 0.5f);
    EXPECT_NEAR(hips->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(hips->transform()->localEulerAngles().y, 30.0f, 1e-3f);
}

// A pose held still leaves its bones alone (what hangs below them is not marked as moved every
// frame), yet still sets back a bone something else moved.
TEST(AnimationClipBones, AHeldPoseLeavesItsBoneAloneButSetsBackAMovedOne) {
    engine::testing::Harness h;
    auto pose = std::make_shared<AnimationClip>("Pose", 1.0f, false);
    pose->AddPositionKey("Hips", 0, {0, 1, 0}).AddRotationKey("Hips", 0, Vector3{0, 30, 0}).AddScaleKey("Hips", 0, {1, 2, 1});
    auto c = std::make_shared<AnimatorController>("Still");
    c->AddState("Pose", pose);
    GameObject* figure = GameObject::Create("Figure");
    GameObject* hips = GameObject::Create("Hips", figure);
    // Sits below the animated bone: its world stamp changes when something above it is marked as
    // moved, which makes it the witness here.
    GameObject* tattoo = GameObject::Create("Tattoo", hips);
    figure->AddComponent<Animator>(c);
    // The first pose really moves the bone, so the stamp is taken after that.
    h.Step(2);
    const uint64_t stamp = tattoo->transform()->worldStamp();
    const Matrix4x4 world = tattoo->transform()->localToWorldMatrix();
    h.Step(5);
    EXPECT_EQ(tattoo->transform()->worldStamp(), stamp) << "nothing moved";
    // Position, scale and rotation are all moved off the pose, as a check of just one could miss
    // the others.
    hips->transform()->SetLocalPosition({0, 3, 0});
    hips->transform()->SetLocalScale({1, 1, 1});
    hips->transform()->SetLocalRotation(Quaternion::identity());
    h.Step();
    EXPECT_NEAR(hips->transform()->localPosition().y, 1.0f, 1e-6);
    EXPECT_NEAR(hips->transform()->localScale().y, 2.0f, 1e-6);
    EXPECT_NEAR(hips->transform()->localEulerAngles().y, 30.0f, 1e-3);
    const Matrix4x4 again = tattoo->transform()->localToWorldMatrix();
    // Compared exactly: putting the pose back must give the same bits as before, not merely close
    // values.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(again.m[static_cast<size_t>(i)], world.m[static_cast<size_t>(i)]) << i;
}

}  // namespace
