/*
 * Checks how camera requests on the event bus become enabled virtual cameras, and what the brain
 * on the main camera then shows. The fixture fills a rig with one disabled camera per type, in
 * type order, so a type's number is its index in cams. The live camera is read after a harness
 * step, since the brain picks it while the scene runs. The close-up needs two events in order: the
 * tattoo's number decides whether it is wanted, and the start of the tattoo stage applies it.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraBrain.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/testing/Harness.h"
#include "game/cameras/CameraSelector.h"
#include "game/core/EventBus.h"

namespace {

using Type = CameraSelector::Type;

struct SelectorFixture : ::testing::Test {
    engine::testing::Harness h;
    CameraSelector* selector = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::Camera* emotions = nullptr;
    std::array<engine::VirtualCamera*, CameraSelector::CAMERA_COUNT> cams{};

    void SetUp() override {
        auto* main = engine::GameObject::Create("MainCamera");
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        brain = main->AddComponent<engine::CameraBrain>();
        emotions = engine::GameObject::Create("EmotionsCamera")->AddComponent<engine::Camera>();
        emotions->SetEnabled(false);

        auto* rig = engine::GameObject::Create("Cameras");
        // The rig stays inactive until the cameras and the emotions camera are assigned, so the
        // selector is switched on with all its references filled.
        rig->SetActive(false);
        for (int i = 0; i < CameraSelector::CAMERA_COUNT; ++i) {
            auto* go = engine::GameObject::Create("CM_" + std::to_string(i), rig);
            // Each camera rests at x equal to its index, which is why the painting camera, index
            // 11, is expected at 11 when there is no close-up.
            go->transform()->SetLocalPosition({static_cast<float>(i), 1, 0});
            cams[static_cast<size_t>(i)] = go->AddComponent<engine::VirtualCamera>();
            cams[static_cast<size_t>(i)]->SetEnabled(false);
            // The close-up is expected to switch on the recomposers of these three cameras. The
            // other cameras have none, so the Recomposer helper is meant for 4, 5 and 11.
            if (i == 4 || i == 5 || i == 11) go->AddComponent<engine::CameraRecomposer>()->SetEnabled(false);
        }
        selector = rig->AddComponent<CameraSelector>();
        for (size_t i = 0; i < cams.size(); ++i) selector->_virtualCameras[i] = cams[i];
        selector->_emotionsCamera = emotions;
        rig->SetActive(true);
    }

    // Counts the rig's cameras and reads every pointer in cams, so it must not be called after one
    // of them has been destroyed.
    int EnabledCount() const {
        int n = 0;
        for (auto* c : cams) n += c->enabled() ? 1 : 0;
        return n;
    }
    engine::CameraRecomposer* Recomposer(int i) const { return cams[static_cast<size_t>(i)]->GetComponent<engine::CameraRecomposer>(); }
};

TEST_F(SelectorFixture, EachRequestMakesItsCameraTheOnlyEnabledOneAndTheLiveOne) {
    // The order a level asks for them, then every type once more in reverse.
    std::vector<Type> requests;
    for (int i = 0; i < CameraSelector::CAMERA_COUNT; ++i) requests.push_back(static_cast<Type>(i));
    // The way back begins with the type the way out ended on, so one request in the run repeats
    // the current camera.
    for (int i = CameraSelector::CAMERA_COUNT - 1; i >= 0; --i) requests.push_back(static_cast<Type>(i));
    for (Type type : requests) {
        EventBus::OnCameraSetted.Raise(type);
        h.Step();
        const auto* expected = cams[static_cast<size_t>(type)];
        EXPECT_EQ(brain->liveCamera(), expected) << EnumNames<CameraSelectorType>::names[static_cast<size_t>(type)];
        EXPECT_EQ(EnabledCount(), 1);
        EXPECT_EQ(selector->currentCamera(), expected);
    }
}

TEST_F(SelectorFixture, RequestingTheCurrentCameraAgainChangesNothing) {
    EventBus::OnCameraSetted.Raise(Type::Before_Painting);
    EventBus::OnCameraSetted.Raise(Type::Painting);
    EventBus::OnCameraSetted.Raise(Type::Painting);
    h.Step();
    EXPECT_TRUE(cams[11]->enabled());
    EXPECT_EQ(EnabledCount(), 1);
    EXPECT_EQ(brain->liveCamera(), cams[11]);
}

TEST_F(SelectorFixture, ACameraTheSceneLeftOnStaysUntilReplacedAndTheRequestedOneStillGoesLive) {
    cams[3]->SetEnabled(true);  // scene data, before any request
    h.Step();
    EXPECT_EQ(brain->liveCamera(), cams[3]);
    EventBus::OnCameraSetted.Raise(Type::Tattoo_Room);
    h.Step();
    EXPECT_TRUE(cams[3]->enabled()) << "only the selector's own current camera is switched off";
    EXPECT_EQ(brain->liveCamera(), cams[0]) << "equal priority: the most recently enabled wins";
    // Asking for camera 3 makes the one the scene left on the selector's own current camera, so
    // the request after it switches it off and a single camera remains.
    EventBus::OnCameraSetted.Raise(Type::After_Tattoo_Area_Selection);
    EventBus::OnCameraSetted.Raise(Type::Remote_Work_Area);
    h.Step();
    EXPECT_EQ(EnabledCount(), 1);
    EXPECT_EQ(brain->liveCamera(), cams[4]);
}

TEST_F(SelectorFixture, AHigherPriorityCameraOutsideTheSelectorKeepsTheScreen) {
    auto* cutscene = engine::GameObject::Create("CM_Other")->AddComponent<engine::VirtualCamera>();
    // The rig's cameras keep their default priority. A higher one outranks even a camera enabled
    // more recently, and once it is switched off the requested camera takes the screen without a
    // new request.
    cutscene->priority = 20;
    EventBus::OnCameraSetted.Raise(Type::Painting);
    h.Step();
    EXPECT_EQ(brain->liveCamera(), cutscene);
    cutscene->SetEnabled(false);
    h.Step();
    EXPECT_EQ(brain->liveCamera(), cams[11]);
}

TEST_F(SelectorFixture, BadTypesAndMissingCamerasAreLoggedAndKeepTheLiveCamera) {
    EventBus::OnCameraSetted.Raise(Type::Work_Tattoo_Area);
    EventBus::OnCameraSetted.Raise(static_cast<Type>(15));
    EXPECT_TRUE(h.LogContains("CameraSelector: there is no camera type 15"));
    // Destroyed at once, so the selector's entry for type 6 is already empty when the request for
    // it arrives.
    engine::Object::DestroyImmediate(cams[6]->gameObject());
    EventBus::OnCameraSetted.Raise(Type::Removing_Sketch);
    EXPECT_TRUE(h.LogContains("CameraSelector: the scene has no camera for Removing_Sketch"));
    h.Step();
    // Both failed requests must leave the earlier choice, type 5, switched on: a request that
    // can't be met may not turn the current camera off first.
    EXPECT_EQ(brain->liveCamera(), cams[5]);
    EXPECT_TRUE(cams[5]->enabled());
}

TEST_F(SelectorFixture, TheEmotionsCameraFollowsItsTwoEvents) {
    EventBus::OnEmotionsCameraEnabled.Raise();
    EXPECT_TRUE(emotions->enabled());
    EventBus::OnEmotionsCameraDisabled.Raise();
    EXPECT_FALSE(emotions->enabled());
}

TEST_F(SelectorFixture, TheCloseUpComesOnlyForTheLargeTattoosWhenTheTattooStageStarts) {
    const struct {
        // The rows probe the edges of the ranges: in pack 4, numbers 9 and 16 zoom while 8 and 17
        // do not. The pack matters as much as the number, as 12 zooms in pack 4 but not in packs 3
        // or 10.
        int pack, tattoo;
        bool zoom;
    } cases[] = {{4, 12, true}, {4, 9, true}, {4, 16, true}, {4, 8, false}, {4, 17, false}, {3, 9, true},
                 {3, 11, true}, {3, 12, false}, {10, 10, true}, {10, 12, false}, {1, 10, false}, {5, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.pack << " tattoo " << c.tattoo);
        h.Restart();
        // The test framework calls SetUp once per test, so after the restart the scene is rebuilt
        // by hand; otherwise a close-up from one row would still be on in the next.
        SetUp();
        EventBus::OnTattooNumberSetted.Raise(c.pack, c.tattoo, 2);
        EXPECT_FALSE(Recomposer(5)->enabled()) << "nothing before the tattoo stage starts";
        EventBus::OnZoomOnCamerasEnabled.Raise();
        h.RunSeconds(0.6);
        for (int i : {4, 5, 11}) EXPECT_EQ(Recomposer(i)->enabled(), c.zoom) << "camera " << i;
        EXPECT_FLOAT_EQ(cams[11]->transform()->localPosition().x, c.zoom ? CameraSelector::ZOOMED_PAINTING_CAMERA_X : 11.0f);
        // The close-up moves the painting camera along x alone.
        EXPECT_FLOAT_EQ(cams[11]->transform()->localPosition().y, 1.0f);
    }
}

TEST_F(SelectorFixture, TheCloseUpSubscriptionLeavesWithTheSelectorEvenAfterTwoConfirmations) {
    EventBus::OnTattooNumberSetted.Raise(4, 12, 1);
    EventBus::OnTattooNumberSetted.Raise(4, 13, 1);
    // Two confirmations must leave a single subscription, or one start of the tattoo stage would
    // run the handler twice.
    EXPECT_EQ(EventBus::OnZoomOnCamerasEnabled.subscriberCount(), 1u);
    // Deactivating is enough to drop the subscriptions; they don't wait for the object's
    // destruction.
    selector->gameObject()->SetActive(false);
    EXPECT_EQ(EventBus::OnZoomOnCamerasEnabled.subscriberCount(), 0u);
    EXPECT_EQ(EventBus::OnCameraSetted.subscriberCount(), 0u);
    engine::Object::DestroyImmediate(selector->gameObject());
    EventBus::OnZoomOnCamerasEnabled.Raise();  // nobody left to call
}

}  // namespace
