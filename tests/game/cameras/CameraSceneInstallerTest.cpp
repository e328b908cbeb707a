/*
 * Runs the salon that InstallCamerasAndRoom wires together and judges it by the live camera, the
 * active rooms and the places of world points on the screen. The fixture installs a fresh salon
 * for each test and steps it once; the tests then raise bus events and let time run, because
 * blends, the back wall and the light take a while to settle. A camera type's number is its index
 * in salon.virtualCameras, so the enum and the array must keep the same order. The last test also
 * reads the area catalogue and the camera assets from the content directory.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/testing/Harness.h"
#include "game/cameras/CameraFeedback.h"
#include "game/cameras/CameraSceneInstaller.h"
#include "game/cameras/InputEventSystem.h"
#include "game/core/EventBus.h"

namespace {

using Type = CameraSelector::Type;

struct InstalledSalon : ::testing::Test {
    engine::testing::Harness h;
    SalonSceneObjects salon;
    void SetUp() override {
        salon = InstallCamerasAndRoom();
        h.Step();
    }
    // Gives false for a path that finds no object as well as for one hidden by itself or by a
    // parent, so renaming a room object means changing the paths used here.
    bool Active(const char* path) const {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(InstalledSalon, TheMainCameraShowsTheReceptionThroughTheRoomCameraAtStart) {
    EXPECT_EQ(engine::Camera::main(), salon.mainCamera.get());
    EXPECT_EQ(salon.brain->liveCamera(), salon.virtualCameras[0].get());
    EXPECT_FALSE(salon.emotionsCamera->enabled());
    EXPECT_TRUE(Active("Environment/LobbyRoom"));
    EXPECT_TRUE(Active("Environment/HandsOnReception"));
    EXPECT_FALSE(Active("Environment/TattooRoom"));
    EXPECT_EQ(InputEventSystem::All().size(), 1u);
    for (size_t i = 0; i < salon.virtualCameras.size(); ++i) ASSERT_TRUE(salon.virtualCameras[i]) << i;
}

// The rows form one continuous course: each starts from the rooms and camera the row before left,
// so they can't be reordered or run alone.
TEST_F(InstalledSalon, TheLevelsRequestsMoveTheLiveCameraAndTheRoomsInStep) {
    // The level's course: each step's events, then what the screen shows.
    const struct {
        void (*raise)();
        // Seconds to run after the row's events. They add up: the rooms change at 0, the back wall
        // follows four seconds later, so it is still missing at 0.5 s and 1.5 s and present at 4.5
        // s, when the third row is checked.
        double after;
        Type live;
        bool lobby, room, backWall;
    } steps[] = {
        {[] {
             EventBus::OnEnvironmentStateChanged.Raise(EnvironmentControllerAction::ChangeRooms, true);
             EventBus::OnCameraSetted.Raise(Type::Tattoo_Room);
         },
         0.5, Type::Tattoo_Room, false, true, false},
        {[] { EventBus::OnCameraSetted.Raise(Type::Before_Tattoo_Area_Selection); }, 1.0, Type::Before_Tattoo_Area_Selection, false, true, false},
        {[] { EventBus::OnCameraSetted.Raise(Type::Tattoo_Area_Selection); }, 3.0, Type::Tattoo_Area_Selection, false, true, true},
        {[] {
             // Hides the room alone; the back wall stays up behind the work cameras, as this row
             // and the next expect.
             EventBus::OnEnvironmentStateChanged.Raise(EnvironmentControllerAction::TattooRoom, false);
             EventBus::OnCameraSetted.Raise(Type::After_Tattoo_Area_Selection);
         },
         1.0, Type::After_Tattoo_Area_Selection, false, false, true},
        {[] { EventBus::OnCameraSetted.Raise(Type::Dynamic_Tattoo_Contour); }, 1.0, Type::Dynamic_Tattoo_Contour, false, false, true},
        {[] {
             EventBus::OnEnvironmentStateChanged.Raise(EnvironmentControllerAction::TattooRoom, true);
             // The light changes gradually, so this row's five seconds also have to be enough for
             // it to reach the intensity checked after the loop.
             EventBus::OnLightIntensityChanged.Raise();
             EventBus::OnCameraSetted.Raise(Type::Presentation);
         },
         5.0, Type::Presentation, false, true, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].raise();
        h.RunSeconds(steps[i].after);
        EXPECT_EQ(salon.brain->liveCamera(), salon.virtualCameras[static_cast<size_t>(steps[i].live)].get());
        EXPECT_EQ(Active("Environment/LobbyRoom"), steps[i].lobby);
        EXPECT_EQ(Active("Environment/TattooRoom"), steps[i].room);
        EXPECT_EQ(Active("Environment/TattooRoomBackWall"), steps[i].backWall);
        EXPECT_TRUE(Active("Environment/WorkTable"));
    }
    EXPECT_FLOAT_EQ(salon.roomLight->intensity, 0.93f);
}

TEST_F(InstalledSalon, TheWorkCamerasLookAtTheWorkPlaceAndTheContourOnesAlsoAtRest) {
    h.Step();
    const engine::Vector3 work = salon.workPlace->transform()->position();
    for (Type type : {Type::Remote_Work_Area, Type::Work_Tattoo_Area, Type::Static_Tattoo_Contour,
                      Type::Dynamic_Tattoo_Contour, Type::Painting}) {
        // The state is asked of each camera directly, as none of the five has been requested and
        // none is on the screen yet.
        const auto* vc = salon.virtualCameras[static_cast<size_t>(type)].get();
        const auto state = vc->State(0);
        const engine::Vector3 toWork = (work - state.position).normalized();
        // Both directions have unit length, so a dot product above 0.99 allows about 8 degrees
        // between the line of sight and the work place.
        EXPECT_GT(engine::Vector3::Dot(state.rotation * engine::Vector3::forward(), toWork), 0.99f)
            << EnumNames<CameraSelectorType>::names[static_cast<size_t>(type)];
    }
    // The contour cameras carry the feedback; a shake while another camera is live does nothing.
    auto* dynamic = salon.virtualCameras[static_cast<size_t>(Type::Dynamic_Tattoo_Contour)].get();
    auto* feedback = dynamic->GetComponent<CameraFeedback>();
    ASSERT_NE(feedback, nullptr);
    EventBus::OnCameraShaked.Raise();
    EXPECT_FALSE(feedback->_isShaking);
    // The request enables the camera at once, so the shake raised right after it is taken up
    // without a step in between.
    EventBus::OnCameraSetted.Raise(Type::Dynamic_Tattoo_Contour);
    EventBus::OnCameraShaked.Raise();
    EXPECT_TRUE(feedback->_isShaking);
}

// The work cameras move in or out to the size of the work model laid on the table: a small area
// fills about as much of the screen as a large one, all of it in view, centred, its top clear of
// the stage bar and the bubble.
TEST_F(InstalledSalon, TheWorkCamerasFrameTheWorkModelBySize) {
    const engine::Vector3 work = salon.workPlace->transform()->position();
    const auto* remote = salon.virtualCameras[static_cast<size_t>(Type::Remote_Work_Area)].get();
    // Measured before any request, as the distance the camera has to keep while no model lies on
    // the table.
    const float installed = (remote->transform()->position() - work).magnitude();
    EventBus::OnCameraSetted.Raise(Type::Remote_Work_Area);
    h.Step(120);
    EXPECT_NEAR((remote->transform()->position() - work).magnitude(), installed, 1e-3f) << "no model: the installed place";
    const struct {
        // Extent along world x and z of a flat model centred on the work place. For 0.36 x 0.24
        // the corners lie 0.18 to the sides and 0.12 to the front and back.
        engine::Vector2 size;
        Type camera;
    } cases[] = {
        {{0.05f, 0.05f}, Type::Remote_Work_Area}, {{0.10f, 0.10f}, Type::Remote_Work_Area},
        {{0.08f, 0.16f}, Type::Remote_Work_Area}, {{0.36f, 0.24f}, Type::Remote_Work_Area},
        {{0.05f, 0.05f}, Type::Static_Tattoo_Contour}, {{0.24f, 0.16f}, Type::Dynamic_Tattoo_Contour},
        {{0.11f, 0.16f}, Type::Work_Tattoo_Area},
    };
    engine::GameObject* model = nullptr;
    for (const auto& c : cases) {
        const std::string which = std::to_string(c.size.x) + " x " + std::to_string(c.size.y) + " through " +
                                  std::string(EnumNames<CameraSelectorType>::names[static_cast<size_t>(c.camera)]);
        // A confirmation replaces the model of the one before.
        if (model) engine::Object::Destroy(model);
        model = engine::GameObject::Create("WorkModel", salon.workPlace.get());
        model->AddComponent<engine::PaintSurface>()->SetPlane(c.size);
        model->AddComponent<engine::PaintableTexture>()->CreateTexture(8, 8, engine::Color(1, 1, 1, 1));
        // The first four rows ask for the camera that is already current, so there the model's
        // size changes without any switch of camera. The later rows cover both at once.
        EventBus::OnCameraSetted.Raise(c.camera);
        // The camera moves to its new distance over time; measuring earlier would catch it on the
        // way.
        h.Step(150);
        const engine::Camera* cam = salon.mainCamera.get();
        // The bounds start at the opposite ends of the view, so the first corner inside it sets
        // all four and the others can only widen the box.
        float left = 1, right = 0, bottom = 1, top = 0;
        for (float u : {-0.5f, 0.5f})
            for (float v : {-0.5f, 0.5f}) {
                const engine::Vector3 p = cam->WorldToViewportPoint(work + engine::Vector3{u * c.size.x, 0, v * c.size.y});
                left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            }
        EXPECT_GT(left, 0.05f) << which;
        EXPECT_LT(right, 0.95f) << which;
        EXPECT_GT(bottom, 0.1f) << which;
        // The lower limit at the top keeps the upper 28% of the screen free for the stage bar and
        // the bubble, while the bottom needs only a 10% margin.
        EXPECT_LT(top, 0.72f) << which;
        EXPECT_NEAR((left + right) * 0.5f, 0.5f, 0.05f) << which;
        // Large and clear: at least 40% of the width, or 35% of the height for a long patch.
        EXPECT_TRUE(right - left > 0.4f || top - bottom > 0.35f) << which << ": " << right - left << " x " << top - bottom;
    }
}

TEST_F(InstalledSalon, TheCelebrationEffectsPlayOnRequest) {
    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);
    // Playing alone is not enough for this test: the steps give the effect time to emit, as its
    // particle count is read too.
    h.Step(2);
    ASSERT_EQ(salon.particles->_particles.size(), 2u);
    EXPECT_TRUE(salon.particles->_particles[0]->isPlaying());
    EXPECT_GT(salon.particles->_particles[0]->particleCount(), 0u);
    // The effect's type number picks its entry in the list, and a call must leave the other entry
    // alone.
    EXPECT_FALSE(salon.particles->_particles[1]->isPlaying());
}

}  // namespace

#include <filesystem>

#include "game/cameras/TattooAreaCameraProperties.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/ContentKeys.h"

namespace {

// Goes through six assets, two for each of the three visitor kinds, and puts the one area camera
// at each stored position in turn. The position alone comes from the asset; the camera has to find
// the direction itself.
TEST_F(InstalledSalon, TheAreaSelectionCameraFacesEveryAreaOfEveryCameraAsset) {
    const std::filesystem::path content = TS_CONTENT_DIR;
    auto areas = AreaCatalogData::LoadFile(content / ContentKeys::AreaCatalog());
    ASSERT_TRUE(areas);
    auto* camera = salon.virtualCameras[static_cast<size_t>(Type::Tattoo_Area_Selection)].get();
    EventBus::OnCameraSetted.Raise(Type::Tattoo_Area_Selection);
    const struct {
        bool girl;
        int skinType;
    } kinds[] = {{false, 0}, {true, 1}, {true, 2}};
    for (const auto& kind : kinds)
        for (bool final : {false, true}) {
            auto asset = TattooAreaCameraProperties::LoadFile(content / ContentKeys::CameraAsset(kind.girl, kind.skinType, final));
            ASSERT_TRUE(asset);
            // The two lists run in parallel: position i belongs to the area numbered areas[i]. A
            // difference in length would pair positions with the wrong areas or read past the end.
            ASSERT_EQ(asset->CameraPositions().size(), asset->areas.size());
            for (size_t i = 0; i < asset->CameraPositions().size(); ++i) {
                // The asset stores catalogue numbers, not indexes, so the area is looked up by
                // visitor and number and may be absent.
                const AreaCatalogData::Area* area = areas->Find(kind.girl, asset->areas[i]);
                ASSERT_NE(area, nullptr);
                camera->transform()->SetLocalPosition(asset->CameraPositions()[i]);
                // The step lets the camera turn from its new position before its state is read.
                h.Step();
                engine::Vector3 toArea = area->at - camera->transform()->position();
                // Height is dropped from both directions, so only the heading counts; the camera
                // may look up or down at an area.
                toArea.y = 0;
                engine::Vector3 forward = camera->State(0).rotation * engine::Vector3::forward();
                forward.y = 0;
                // With both headings at unit length, 0.97 allows about 14 degrees to either side.
                EXPECT_GT(engine::Vector3::Dot(forward.normalized(), toArea.normalized()), 0.97f)
                    << (kind.girl ? "girl " : "boy ") << kind.skinType << (final ? " final" : "") << " area " << area->area
                    << " (" << area->side << ")";
            }
        }
}

}  // namespace
