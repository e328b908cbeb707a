/*
 * Checks tweens that drive lights, materials, sprites and camera components over simulated time. A
 * test starts a tween, runs the harness past its duration and reads the final value from the
 * component. The cases also cover overlapping tweens, a fade that must not reach a shared
 * material, and a target destroyed midway.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SceneTweens.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

TEST(SceneTweens, TwoIntensityTweensTowardsOneValueEndThere) {
    engine::testing::Harness h;
    auto* light = GameObject::Create("Light")->AddComponent<Light>();
    light->intensity = 0.5f;
    SceneTweens::Intensity(light, 0.93f, 5);
    h.RunSeconds(1);
    SceneTweens::Intensity(light, 0.93f, 5);
    // This is 3.5 seconds in. The first tween would end at 5 seconds and the second at 6, so the
    // value must still be on its way.
    h.RunSeconds(2.5);
    EXPECT_GT(light->intensity, 0.5f);
    EXPECT_LT(light->intensity, 0.93f);
    // At 6.5 seconds both have run out.
    h.RunSeconds(3);
    EXPECT_FLOAT_EQ(light->intensity, 0.93f);
}

TEST(SceneTweens, AMaterialFadeWorksOnTheRenderersOwnCopy) {
    engine::testing::Harness h;
    auto shared = std::make_shared<Material>("Unlit", "Dirt");
    shared->SetColor({0.2f, 0.1f, 0, 0});
    auto* dirt = GameObject::Create("Dirt")->AddComponent<MeshRenderer>();
    dirt->SetSharedMaterial(shared);
    SceneTweens::MaterialFade(dirt, 0.7f, 1);
    h.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(dirt->material()->color().a, 0.7f);
    EXPECT_FLOAT_EQ(dirt->material()->color().r, 0.2f) << "only the alpha moves";
    EXPECT_FLOAT_EQ(shared->color().a, 0) << "the shared material is untouched";
}

TEST(SceneTweens, SpriteAndCameraSettingsTweenAndStopWithTheirComponent) {
    engine::testing::Harness h;
    auto* sprite = GameObject::Create("Sketch")->AddComponent<SpriteRenderer>();
    auto* go = GameObject::Create("VCam");
    go->AddComponent<VirtualCamera>();
    auto* rc = go->AddComponent<CameraRecomposer>();
    auto* noise = go->AddComponent<CameraNoise>();
    SceneTweens::SpriteFade(sprite, 0.2f, 0.5f);
    SceneTweens::Tilt(rc, 12, 0.5f);
    SceneTweens::ZoomScale(rc, 0.65f, 0.25f);
    SceneTweens::AmplitudeGain(noise, 0.1f, 0.5f);
    // Runs past the longest of the four durations, half a second.
    h.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);
    EXPECT_FLOAT_EQ(rc->tilt, 12);
    EXPECT_FLOAT_EQ(rc->zoomScale, 0.65f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.1f);

    SceneTweens::Pan(rc, 26, 1);
    Object::Destroy(go);
    // Three frames are far shorter than the one second pan, so the tween can only have ended
    // because its target was destroyed.
    h.Step(3);
    EXPECT_FALSE(Tweens::IsTweening(rc)) << "the tween of a destroyed camera stops";
}

}  // namespace
