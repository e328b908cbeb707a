#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraBrain.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/cameras/CameraSceneInstaller.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/content/FigureShape.h"
#include "game/content/VisitorFigure.h"
#include "game/core/EventBus.h"
#include "game/core/LevelLoader.h"
#include "game/stages/TattooAreaSelectionInstall.h"

// The area selection as the player sees it: the salon's cameras, the installed stage wired to the
// salon's area camera as the game scene wires it, and the visitor from its template standing where
// the level puts it, in the pose it browses in. Every area is reached through the arrow button and,
// once the camera has arrived, the area's centre and the skin under its edges must lie inside the
// frame drawn on the screen.
namespace {

struct Kind {
    const char* name;
    int skinType;  // 0 boy, 1 or 2 girl
};

class AreaSelectionFraming : public ::testing::TestWithParam<Kind> {
protected:
    static int AnswerSkinType(void* self) { return static_cast<AreaSelectionFraming*>(self)->_skinType; }
    int _skinType = 0;
};

// The visitor's meshes at rest and as posed now: a point of the figure at rest is followed to where
// the nearest vertex of its meshes is drawn.
class PosedFigure {
public:
    // Takes the rest places; the visitor must not have been posed yet.
    explicit PosedFigure(const engine::GameObject& visitor) : _visitor(visitor) { _rest = Vertices(); }
    void TakePose() { _posed = Vertices(); }
    engine::Vector3 Follow(figure::V3 p) const {
        const engine::Vector3 q{p.x, p.y, p.z};
        size_t best = 0;
        float bestDistance = 1e9f;
        for (size_t i = 0; i < _rest.size(); ++i)
            if (const float d = (_rest[i] - q).sqrMagnitude(); d < bestDistance) bestDistance = d, best = i;
        return _posed.at(best) + (q - _rest[best]);
    }
    size_t size() const { return _rest.size(); }

private:
    // Every vertex of the figure's skinned and rigid meshes, in world space (hair left out: it
    // hangs off the skin).
    std::vector<engine::Vector3> Vertices() const {
        std::vector<engine::Vector3> out;
        auto hair = [](const engine::Component* c) { return c->gameObject()->name().rfind("Hair_", 0) == 0; };
        for (auto* r : _visitor.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
            if (hair(r) || !r->sharedMesh) continue;
            engine::Mesh baked;
            r->BakeMesh(baked);
            for (const auto& v : baked.vertices) out.push_back(r->transform()->TransformPoint(v));
        }
        for (auto* f : _visitor.GetComponentsInChildren<engine::MeshFilter>(true)) {
            if (hair(f) || !f->sharedMesh) continue;
            for (const auto& v : f->sharedMesh->vertices) out.push_back(f->transform()->TransformPoint(v));
        }
        return out;
    }
    const engine::GameObject& _visitor;
    std::vector<engine::Vector3> _rest, _posed;
};

// Skin points of an area on the figure at rest: its centre, then the skin under its four edges'
// midpoints and its four corners.
std::vector<figure::V3> AreaPoints(bool girl, const AreaCatalogData::Area& a) {
    const figure::AreaFrame f = figure::FrameArea(girl, {a.at.x, a.at.y, a.at.z});
    // On the skin of the body parts under the centre only, as the painted patch lies.
    const unsigned parts = figure::SkinPartsAt(girl, f.centre, figure::kPatchPartReach);
    std::vector<figure::V3> out{f.centre};
    for (float du : {-0.5f, 0.0f, 0.5f})
        for (float dv : {-0.5f, 0.0f, 0.5f})
            if (du != 0 || dv != 0) out.push_back(figure::NearestSkin(girl, f.centre + f.u * (du * a.size.x) + f.v * (dv * a.size.y), parts));
    return out;
}

TEST_P(AreaSelectionFraming, EveryAreaLiesInsideTheFrameOnTheScreen) {
    const Kind kind = GetParam();
    const bool girl = kind.skinType != 0;
    _skinType = kind.skinType;
    engine::testing::Harness h;
    ContentLoaders::Register();
    ContentTemplates::Register(TS_CONTENT_DIR);
    EventBus::OnVisitorSkinTypeNumberGetted.SubscribeFunction(this, &AnswerSkinType);

    const SalonSceneObjects salon = InstallCamerasAndRoom();
    engine::GameObject* loader = engine::GameObject::Create("StageLoader");
    engine::GameObject* stageObject = engine::GameObject::Create("TattooAreaSelectionStage", loader);
    stageObject->SetActive(false);
    TattooAreaSelectionObjects area = InstallTattooAreaSelectionStage(*stageObject);
    ASSERT_TRUE(area.cameraController && salon.virtualCameras[2]);
    area.cameraController->_virtualCamera = salon.virtualCameras[2];
    SelectionTattooAreaCameraController& controller = *area.cameraController;

    // The visitor stands where the level loader puts it, having walked to its place.
    engine::GameObject* levelLoader = engine::GameObject::Create("LevelLoader");
    auto prefab = engine::Assets::LoadAssetAsync<engine::GameObject>(std::string(LevelLoader::VISITOR_PREFAB_PATH) +
                                                                     (girl ? LevelLoader::FIRST_VISITOR_NAME : LevelLoader::SECOND_VISITOR_NAME));
    ASSERT_TRUE(h.RunUntil([&] { return prefab.isDone(); }, 2.0));
    ASSERT_TRUE(prefab.Succeeded());
    engine::GameObject* visitor = engine::GameObject::Instantiate(prefab.Result(), levelLoader->transform());
    PosedFigure posed(*visitor);
    ASSERT_GT(posed.size(), 1000u) << "the figure's meshes are generated";
    visitor->SetActive(true);
    auto* animator = visitor->GetComponentInChildren<engine::Animator>();
    ASSERT_TRUE(animator);
    animator->SetTrigger("WalkToSelectionTattooArea");
    h.RunSeconds(2.0);

    EventBus::OnCurrentVisitorSetted.Raise(girl);
    ASSERT_TRUE(h.RunUntil([&] { return controller.cameraDataLoaded(); }, 1.0));
    const auto catalog = AreaCatalogData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::AreaCatalog());
    ASSERT_TRUE(catalog);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    h.RunSeconds(2.0);  // the blend into the area camera and the buttons' entrance

    const int first = kind.skinType == 2 ? 15 : 1;
    const engine::Camera* camera = salon.mainCamera.get();
    for (int i = 0; i < controller.areaCount(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(engine::ui::EventSystem::Tap(controller._nextAreaButtonRect.get())) << "area " << i;
            h.RunSeconds(1.0);
        }
        ASSERT_EQ(controller.currentCameraPositionIndex(), i);
        ASSERT_FALSE(salon.brain->isBlending());
        const int number = first + i;
        const AreaCatalogData::Area* a = catalog->Find(girl, number);
        ASSERT_TRUE(a) << number;
        posed.TakePose();
        const engine::Rect frame = controller._areaBordersRect->screenRect();
        ASSERT_GT(frame.width, 0) << "the frame shows";
        const std::vector<figure::V3> points = AreaPoints(girl, *a);
        // The centre is on the frame's middle, not merely somewhere inside it.
        const engine::Vector3 centre = camera->WorldToScreenPoint(posed.Follow(points[0]));
        EXPECT_LT((engine::Vector2{centre.x, centre.y} - frame.center()).magnitude(), frame.width * 0.15f)
            << kind.name << " area " << number << " (" << a->name << "): centre at (" << centre.x << ", " << centre.y
            << "), the frame's at (" << frame.center().x << ", " << frame.center().y << ")";
        std::string outside;
        for (const figure::V3& p : points) {
            const engine::Vector3 s = camera->WorldToScreenPoint(posed.Follow(p));
            if (s.z <= 0 || !frame.Contains({s.x, s.y}))
                outside += fmt::format(" ({:.0f}, {:.0f})", s.x, s.y);
        }
        EXPECT_TRUE(outside.empty()) << kind.name << " area " << number << " (" << a->name << "): points outside the frame ["
                                     << frame.xMin() << ".." << frame.xMax() << "] x [" << frame.yMin() << ".." << frame.yMax()
                                     << "]:" << outside;
    }
    EventBus::OnVisitorSkinTypeNumberGetted.UnsubscribeFunction(this, &AnswerSkinType);
}

INSTANTIATE_TEST_SUITE_P(Visitors, AreaSelectionFraming,
                         ::testing::Values(Kind{"Boy", 0}, Kind{"GirlSkinType1", 1}, Kind{"GirlSkinType2", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
