/*
 * Tests the pieces of the scene around the cameras, each on a small scene of its own: the
 * switching of rooms, the room light, the celebration effects and the creator of the event system.
 * The first three answer bus events, and harness time runs before the checks where a change comes
 * late, as with the back wall and the light. The last loads a registered scene repeatedly and
 * counts what is left.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "game/cameras/EnvironmentController.h"
#include "game/cameras/EventSystemCreator.h"
#include "game/cameras/InputEventSystem.h"
#include "game/cameras/LightSettingsController.h"
#include "game/cameras/Particles.h"
#include "game/core/EventBus.h"

namespace {

using Action = EnvironmentController::Action;

struct RoomsFixture : ::testing::Test {
    engine::testing::Harness h;
    engine::GameObject *hands = nullptr, *lobby = nullptr, *room = nullptr, *backWall = nullptr;

    void SetUp() override {
        hands = engine::GameObject::Create("Hands");
        lobby = engine::GameObject::Create("Lobby");
        room = engine::GameObject::Create("TattooRoom");
        backWall = engine::GameObject::Create("BackWall");
        // Room and back wall start hidden and the other two shown, which is the reception's state,
        // "1100".
        room->SetActive(false);
        backWall->SetActive(false);
        auto* go = engine::GameObject::Create("Environment");
        go->SetActive(false);
        auto* c = go->AddComponent<EnvironmentController>();
        c->_handsOnReception = hands;
        c->_lobbyRoom = lobby;
        c->_tattooRoom = room;
        c->_tattooRoomBackWall = backWall;
        go->SetActive(true);
    }
    // Packs the four active flags into one string, so a step is checked with a single comparison:
    // "0011" means hands and lobby hidden, room and back wall shown.
    std::string State() const {
        std::string s;
        for (auto* g : {hands, lobby, room, backWall}) s += g->activeSelf() ? '1' : '0';
        return s;  // hands, lobby, room, back wall
    }
};

TEST_F(RoomsFixture, EachRequestOfALevelSwitchesTheRooms) {
    EXPECT_EQ(State(), "1100");
    const struct {
        Action action;
        bool active;
        // Seconds to run before the check, counted on from the rows before. The wall in the third
        // row comes from the second row's change of rooms, 0.1 + 4.0 = 4.1 s earlier, not from the
        // third row's own request.
        double after;
        const char* expected;
    } steps[] = {
        {Action::ChangeRooms, false, 0.1, "1100"},  // nothing
        {Action::ChangeRooms, true, 0.1, "0010"},   // area selection entry; the wall comes later
        {Action::TattooRoom, true, 4.0, "0011"},
        {Action::TattooRoom, false, 0.1, "0001"},   // sketch stage, pack step
        {Action::TattooRoom, true, 0.1, "0011"},    // finish presentation
    };
    for (const auto& s : steps) {
        EventBus::OnEnvironmentStateChanged.Raise(s.action, s.active);
        h.RunSeconds(s.after);
        EXPECT_EQ(State(), s.expected) << EnumNames<EnvironmentControllerAction>::names[static_cast<size_t>(s.action)]
                                       << " " << s.active;
    }
}

TEST_F(RoomsFixture, TheBackWallStillComesFourSecondsAfterTheRoomsChangeWhenTheRoomIsHiddenMeanwhile) {
    EventBus::OnEnvironmentStateChanged.Raise(Action::ChangeRooms, true);
    h.RunSeconds(2.0);
    EventBus::OnEnvironmentStateChanged.Raise(Action::TattooRoom, false);
    // 2.0 + 1.9 = 3.9 s since the rooms changed, so the wall is still due; the next 0.2 s pass the
    // four-second mark. Hiding the room neither cancels nor restarts the wait.
    h.RunSeconds(1.9);
    EXPECT_EQ(State(), "0000");
    h.RunSeconds(0.2);
    EXPECT_EQ(State(), "0001");
}

TEST(LightSettings, TwoRequestsRunTogetherAndTheLightEndsAtThePresentationIntensity) {
    engine::testing::Harness h;
    auto* go = engine::GameObject::Create("RoomLight");
    go->SetActive(false);
    auto* light = go->AddComponent<engine::Light>();
    light->intensity = 0.4f;
    go->AddComponent<LightSettingsController>();
    go->SetActive(true);
    EventBus::OnLightIntensityChanged.Raise();
    h.RunSeconds(1.0);
    // The second request arrives while the first is still changing the light, so the two overlap
    // from here on.
    EventBus::OnLightIntensityChanged.Raise();
    h.RunSeconds(2.5);
    EXPECT_GT(light->intensity, 0.4f);
    EXPECT_LT(light->intensity, 0.93f);
    // Ends 6.5 s after the first request and 5.5 s after the second. The check before it, at 3.5 s
    // and 2.5 s, found the light still on its way.
    h.RunSeconds(3.0);
    EXPECT_FLOAT_EQ(light->intensity, LightSettingsController::PRESENTATION_INTENSITY);
}

TEST(CelebrationParticles, ACallPlaysThatEffectFromItsStartAndAMissingOneIsLogged) {
    engine::testing::Harness h;
    auto* root = engine::GameObject::Create("Effects");
    root->SetActive(false);
    auto* particles = root->AddComponent<Particles>();
    engine::ParticleSystem* systems[2];
    for (int i = 0; i < 2; ++i) {
        systems[i] = engine::GameObject::Create(i ? "Particles" : "Stars", root)->AddComponent<engine::ParticleSystem>();
        // Without this the effect could start with the scene, and the check that nothing plays
        // before a call would fail.
        systems[i]->playOnAwake = false;
        systems[i]->loop = false;
        // Longer than the half second run below, so the effect is still in its cycle when the
        // second call sends it back to the start.
        systems[i]->duration = 1;
        particles->_particles.push_back(systems[i]);
    }
    root->SetActive(true);
    h.Step(2);
    EXPECT_FALSE(systems[0]->isPlaying());

    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);
    h.RunSeconds(0.5);
    EXPECT_TRUE(systems[0]->isPlaying());
    EXPECT_FALSE(systems[1]->isPlaying());
    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);  // again: back to the start of its cycle
    EXPECT_LT(systems[0]->time(), 0.1f);

    // Shortens the list to one entry, so type 1 has no effect to play. The system itself still
    // exists, which lets the test check that it stays still.
    particles->_particles.pop_back();
    EventBus::OnParticleCalled.Raise(ParticlesType::Particles);
    EXPECT_TRUE(h.LogContains("Particles: no effect is set for type 1"));
    EXPECT_FALSE(systems[1]->isPlaying());
}

TEST(EventSystems, LoadingTheSceneAgainLeavesExactlyOneEventSystemThatSurvivesLoads) {
    engine::testing::Harness h;
    // The scene's builder runs on each load and adds a new creator each time, so from the second
    // load on the creator meets an event system that already exists.
    engine::SceneManager::Register("Game", 0, [](engine::Scene&) {
        engine::GameObject::Create("EventSystemCreator")->AddComponent<EventSystemCreator>();
    });
    for (int load = 0; load < 3; ++load) {
        engine::SceneManager::LoadScene("Game");
        h.Step(2);
        auto all = InputEventSystem::All();
        ASSERT_EQ(all.size(), 1u) << "load " << load;
        EXPECT_EQ(all[0]->gameObject()->name(), "EventSystem");
        // Living in the scene that loads don't replace is what carries the event system from one
        // load to the next.
        EXPECT_EQ(all[0]->gameObject()->scene(), engine::SceneManager::DontDestroyOnLoadScene());
    }
}

}  // namespace
