/*
 * Checks a camera's projection in both directions, its screen rays and the choice of the main
 * camera. The fixture sets the screen size and builds one tilted, tagged camera before each test,
 * and the expected pixel values follow from that setup. Points go from world to screen and back,
 * with the screen point's z carrying the depth that the way back needs.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/scene3d/Camera.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraFixture : ::testing::Test {
    engine::testing::Harness h;
    Camera* cam = nullptr;
    void SetUp() override {
        // The size puts the screen centre at (540, 960), which the tests below use as literals.
        Screen::SetSize(1080, 1920);
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({1, 2, -5});
        go->transform()->SetEulerAngles({10, 20, 5});
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 50;
    }
};

TEST_F(CameraFixture, WorldPointsSurviveTheRoundTripThroughTheScreen) {
    const Vector3 points[] = {{1, 2, 0}, {0, 0, 3}, {3, 4, 10}, {-2, 1, 1}};
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "in front of the camera";
        ExpectNear(cam->ScreenToWorldPoint(s), p);
    }
}

TEST_F(CameraFixture, TheViewAxisLandsInTheScreenCentreAndUpIsUp) {
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 4;
    ExpectNear(cam->WorldToScreenPoint(ahead), {540, 960, 4}, 1e-2f);
    Vector3 above = ahead + cam->transform()->up() * 0.5f;
    EXPECT_GT(cam->WorldToScreenPoint(above).y, 960);
    Vector3 right = ahead + cam->transform()->right() * 0.5f;
    EXPECT_GT(cam->WorldToScreenPoint(right).x, 540);
    // The top edge of the screen is half the field of view above the axis.
    Vector3 top = cam->ScreenToWorldPoint({540, 1920, 1});
    Vector3 d = (top - cam->transform()->position()).normalized();
    // The dot product of two unit vectors is the cosine of their angle, and half of the 50 degree
    // field of view is 25.
    EXPECT_NEAR(std::acos(Vector3::Dot(d, cam->transform()->forward())) * Mathf::Rad2Deg, 25, 1e-2);
}

TEST_F(CameraFixture, AScreenRayPassesThroughTheWorldPointUnderIt) {
    Vector3 p{0.5f, 1, 2};
    Vector3 s = cam->WorldToScreenPoint(p);
    Ray r = cam->ScreenPointToRay({s.x, s.y});
    Vector3 toP = p - r.origin;
    // The cross product vanishes for parallel vectors but also for opposite ones, so the dot
    // product below rules out a ray pointing backwards.
    ExpectNear(Vector3::Cross(r.direction, toP.normalized()), {});
    EXPECT_GT(Vector3::Dot(r.direction, toP), 0);
}

TEST_F(CameraFixture, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    // The other camera is enabled but untagged, so it must not stand in as main.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
