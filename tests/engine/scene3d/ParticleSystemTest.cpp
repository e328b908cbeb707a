/*
 * Checks how a particle system emits, ages, moves, stops and passes play on to its children. The
 * fixture turns off automatic play, looping and the steady rate, so particles come only from what
 * a test asks for. Tests then step simulated time through the harness and compare counts with rate
 * times duration.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    engine::testing::Harness h;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        auto* go = GameObject::Create("Stars");
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 1;
        ps->rateOverTime = 0;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 1;
    }
};

TEST_F(ParticleFixture, EmitSpawnsExactlyThatManyPlayingOrNotUpToTheCap) {
    ps->startColor = Color::red();
    ps->Emit(25);
    EXPECT_EQ(ps->particleCount(), 25u);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particles()[0].color, Color::red());
    ps->maxParticles = 30;
    // 25 particles live already, so 45 more would make 70, and the cap leaves room for only 5.
    ps->Emit(45);
    EXPECT_EQ(ps->particleCount(), 30u);
    h.RunSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0u) << "they die after their lifetime";
}

TEST_F(ParticleFixture, RateAndBurstsEmitOverOneCycleAndPlayStartsAgain) {
    ps->rateOverTime = 20;
    ps->bursts = {{0, 5}, {0.5f, 7}};
    // A lifetime well beyond the 1.5 second run keeps particles alive after emission ends.
    ps->startLifetime = 10;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    h.RunSeconds(1.5);
    EXPECT_FALSE(ps->isPlaying()) << "one cycle without looping";
    EXPECT_EQ(ps->emittedTotal(), 5u + 7u + 20u);
    EXPECT_TRUE(ps->IsAlive()) << "its particles live on";
    ps->Play();
    h.Step();
    // One frame is enough for the burst at time 0, while a rate of 20 a second does not yet yield
    // a whole particle.
    EXPECT_EQ(ps->emittedTotal(), 32u + 5u) << "playing again starts the cycle over: the first burst again";
}

TEST_F(ParticleFixture, StopEndsEmissionAndClearingStopRemovesTheParticles) {
    ps->rateOverTime = 100;
    ps->loop = true;
    ps->Play();
    h.RunSeconds(0.2);
    size_t before = ps->emittedTotal();
    EXPECT_GT(before, 10u);
    ps->Stop();
    // The oldest particle is about 0.4 seconds old after this, still under the 0.5 second
    // lifetime, so a plain stop must leave some.
    h.RunSeconds(0.2);
    EXPECT_EQ(ps->emittedTotal(), before);
    EXPECT_GT(ps->particleCount(), 0u);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleFixture, SimulationSpeedAndGravityShapeTheMotion) {
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 5;
    ps->simulationSpeed = 2;
    ps->Emit(1);
    h.RunSeconds(0.5);  // one second of simulation
    // Falling from rest for one second covers half of 9.81, and the tolerance leaves room for
    // stepwise integration.
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(ps->particles()[0].age, 1.0f, 0.02f);
}

TEST_F(ParticleFixture, PlayReachesChildSystemsAndLoopingKeepsEmitting) {
    auto* child = GameObject::Create("Sparks", ps->gameObject())->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->rateOverTime = 10;
    child->duration = 0.5f;
    child->loop = true;
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    h.RunSeconds(2);
    EXPECT_TRUE(child->isPlaying());
    // 10 a second over 2 seconds gives 20, spread over four cycles of half a second.
    EXPECT_NEAR(static_cast<double>(child->emittedTotal()), 20, 1);
}

}  // namespace
