/*
 * Builds the salon scene in code from two points of the layout, the visitor's place and the work
 * place. Each builder makes a tree of objects, wires its controllers and records in one
 * SalonSceneObjects the parts that later steps or the caller need. The cameras come first and the
 * rooms second, because the framing pass reads the virtual cameras from the one and the work place
 * object from the other. The tables of shots and names are indexed by the camera type's number, so
 * their order must follow that enumeration.
 */
#include "game/cameras/CameraSceneInstaller.h"

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "game/cameras/AreaCameraAim.h"
#include "game/cameras/CameraFeedback.h"
#include "game/cameras/EventSystemCreator.h"
#include "game/cameras/SalonDressing.h"
#include "game/cameras/WorkAreaFraming.h"
#include "engine/core/Application.h"
#include <filesystem>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Type = CameraSelector::Type;

// Objects are built inactive and switched on once their settings are in.
GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    go->SetActive(false);
    return go;
}

std::shared_ptr<engine::Material> Paint(const char* name, Color color) {
    auto m = std::make_shared<engine::Material>("Standard", name);
    m->SetColor(color);
    return m;
}

// The center is in the parent's space. The size goes into the mesh and not into the transform's
// scale, so children of a block, such as the legs of the work table, are not stretched by it.
GameObject* Block(const std::string& name, GameObject* parent, Vector3 center, Vector3 size,
                  const std::shared_ptr<engine::Material>& material) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(center);
    go->AddComponent<engine::MeshFilter>(engine::Mesh::Box(size));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// One shot of the fifteen: where it stands, what it looks at (null: its own rotation).
struct Shot {
    // Applied as a local position, so it is a world position only for cameras whose parent stands
    // at the origin.
    Vector3 position;
    // Read only for cameras that get neither a tracked target nor a special branch in
    // BuildCameras; for the others the entry has no effect.
    Vector3 aim;
    float fieldOfView = 45;
};

// Works on world positions, so the object and its parents must be in place before the call. A
// target closer than about 0.0001 units gives no usable direction, and the rotation is then left
// as it was.
void AimAt(engine::Transform* t, Vector3 target) {
    Vector3 dir = target - t->position();
    if (dir.sqrMagnitude() > 1e-8f) t->SetRotation(engine::Quaternion::LookRotation(dir));
}

// The reception (lobby) with its hands on the desk, and the tattoo room with its back wall.
void BuildRooms(const SalonLayout& layout, SalonSceneObjects& out) {
    const Vector3 v = layout.visitorPlace;
    auto floor = SalonDressing::FloorMaterial();
    auto wall = SalonDressing::WallMaterial({0.86f, 0.8f, 0.72f});
    auto lobbyWall = SalonDressing::WallMaterial({0.46f, 0.66f, 0.64f});
    auto accent = Paint("Salon_Accent", {0.18f, 0.16f, 0.2f});
    auto backdrop = SalonDressing::WallMaterial({0.3f, 0.22f, 0.26f});
    auto wainscot = Paint("Salon_Wainscot", {0.2f, 0.15f, 0.14f});
    auto wood = Paint("Salon_Wood", {0.55f, 0.38f, 0.24f});
    auto skin = Paint("Salon_Hands", {0.89f, 0.69f, 0.54f});
    const std::filesystem::path content = engine::Application::contentPath();

    // This root and the room objects below it are never moved here, so offsets added to the
    // visitor's place serve directly as their local positions.
    GameObject* environment = Inactive("Environment");
    // The slab is 0.1 thick and centered 0.05 below the visitor's place, which puts its top
    // exactly at the visitor's height. Walls are 3 high and centered 1.5 up, so they stand on that
    // same level.
    Block("Floor", environment, v + Vector3{1.2f, -0.05f, 0.5f}, {7, 0.1f, 6}, floor);

    GameObject* lobby = GameObject::Create("LobbyRoom", environment);
    Block("LobbyWall", lobby, v + Vector3{0, 1.5f, -1.6f}, {6, 3, 0.1f}, lobbyWall);
    // The wall's front face is at z -1.55 and the panel reaches from -1.555 to -1.525: it sinks
    // slightly into the wall and stands 0.025 proud, so no two faces share a plane. The tattoo
    // room's panels use the same overlap.
    Block("LobbyWainscot", lobby, v + Vector3{0, 0.45f, -1.54f}, {6, 0.9f, 0.03f}, wainscot);
    Block("ReceptionDesk", lobby, v + Vector3{-1.3f, 0.5f, 0.6f}, {1.2f, 1.0f, 0.5f}, wood);
    SalonDressing::DressLobby(lobby, v, content);
    GameObject* hands = GameObject::Create("HandsOnReception", environment);
    // The desk is centered at x -1.3, so the hands rest 0.15 to either side of its middle, and the
    // same number decides which one is named left.
    for (float x : {-1.45f, -1.15f}) {
        GameObject* hand = GameObject::Create(x < -1.3f ? "LeftHand" : "RightHand", hands);
        hand->transform()->SetLocalPosition(v + Vector3{x, 1.07f, 0.55f});
        hand->AddComponent<engine::MeshFilter>(engine::Mesh::Capsule(0.04f, 0.18f, 10, 3));
        // Tips the capsule from upright to lying along z, across the depth of the desk.
        hand->transform()->SetLocalEulerAngles({90, 0, 0});
        hand->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(skin);
    }

    GameObject* room = GameObject::Create("TattooRoom", environment);
    Block("LeftWall", room, v + Vector3{-2.2f, 1.5f, 0.5f}, {0.1f, 3, 6}, wall);
    Block("RightWall", room, v + Vector3{4.6f, 1.5f, 0.5f}, {0.1f, 3, 6}, wall);
    Block("LeftWainscot", room, v + Vector3{-2.14f, 0.45f, 0.5f}, {0.03f, 0.9f, 6}, wainscot);
    Block("InkShelf", room, v + Vector3{3.4f, 1.2f, -1.4f}, {1.2f, 0.05f, 0.3f}, accent);
    SalonDressing::DressTattooRoom(room, v, content);
    // The room and its back wall start hidden while the lobby stays visible, so the scene opens on
    // the reception. They are separate objects, which lets the controller switch each without the
    // other.
    room->SetActive(false);
    GameObject* backWall = GameObject::Create("TattooRoomBackWall", environment);
    Block("BackWall", backWall, v + Vector3{1.2f, 1.5f, -1.65f}, {7, 3, 0.1f}, backdrop);
    Block("BackWainscot", backWall, v + Vector3{1.2f, 0.45f, -1.59f}, {7, 0.9f, 0.03f}, wainscot);
    backWall->SetActive(false);

    // The work table stands apart from the rooms: it stays while the room is hidden for the work.
    GameObject* table = Block("WorkTable", environment, layout.workPlace - Vector3{0, 0.05f, 0}, {0.9f, 0.1f, 0.7f}, wood);
    // The table top is 0.1 thick with its upper face at the work place, so the legs fill what
    // remains down to world height 0. With a work place at height 0.9 a leg is 0.8 long, and its
    // center lies 0.45 below the table's center at 0.85, so it spans 0 to 0.8. The work place must
    // be higher than 0.1 for the length to be positive.
    const float legHeight = layout.workPlace.y - 0.1f;
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.3f, 0.3f})
            Block("Leg", table, {x, -0.05f - legHeight * 0.5f, z}, {0.05f, legHeight, 0.05f}, accent);
    // The point is in the table's own space: half the thickness above its center, which is the top
    // surface.
    SalonDressing::DressWorkTable(table, {0, 0.05f, 0});
    GameObject* workPlace = GameObject::Create("TattooAreaParent", environment);
    // Lifted 2 mm above the table top so that a flat surface placed here does not coincide with
    // the wood.
    workPlace->transform()->SetPosition(layout.workPlace + Vector3{0, 0.002f, 0});
    out.workPlace = workPlace;

    auto* controller = environment->AddComponent<EnvironmentController>();
    controller->_handsOnReception = hands;
    controller->_lobbyRoom = lobby;
    controller->_tattooRoom = room;
    controller->_tattooRoomBackWall = backWall;
    out.environment = controller;
    // Activated only after the controller holds all four room objects.
    environment->SetActive(true);
}

void BuildLightAndEffects(const SalonLayout& layout, SalonSceneObjects& out) {
    GameObject* lightObject = Inactive("RoomLight");
    lightObject->transform()->SetEulerAngles({50, -30, 0});
    auto* light = lightObject->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->color = {1.0f, 0.96f, 0.9f};
    light->intensity = 0.7f;  // brightened to the presentation's intensity at the end
    out.roomLight = light;
    out.lightSettings = lightObject->AddComponent<LightSettingsController>();
    lightObject->SetActive(true);

    GameObject* effects = Inactive("CelebrationParticles");
    effects->transform()->SetPosition(layout.workPlace + Vector3{0, 0.05f, 0});
    auto* particles = effects->AddComponent<Particles>();
    // Builds a one-shot effect: the continuous rate is 0, so all particles come from the burst at
    // time 0, and nothing plays until asked. Speed and size spread from 60% of the given value up
    // to the full value; for the stars that is a speed of 0.72 to 1.2 and a size of 0.024 to 0.04.
    auto effect = [&](const char* name, Color from, Color to, float size, int count, float speed, float gravity) {
        GameObject* go = GameObject::Create(name, effects);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 1.0f;
        ps->rateOverTime = 0;
        ps->bursts = {{0.0f, count}};
        ps->startLifetime = 0.8f;
        ps->startLifetimeMax = 1.4f;
        ps->startSpeed = speed * 0.6f;
        ps->startSpeedMax = speed;
        ps->startSize = size * 0.6f;
        ps->startSizeMax = size;
        ps->startColor = from;
        ps->randomBetweenColors = true;
        ps->startColorMax = to;
        ps->gravityModifier = gravity;
        ps->shapeAngle = 35;
        // The position in this list is the effect's index, so the order of the calls below
        // matters.
        particles->_particles.push_back(ps);
    };
    // In the order of Particles::Type.
    effect("Stars", {1.0f, 0.86f, 0.25f}, {1.0f, 0.98f, 0.7f}, 0.04f, 24, 1.2f, 0.15f);
    effect("Particles", {0.95f, 0.3f, 0.45f}, {0.3f, 0.7f, 1.0f}, 0.025f, 60, 1.6f, 0.35f);
    out.particles = particles;
    effects->SetActive(true);
}

void BuildCameras(const SalonLayout& layout, SalonSceneObjects& out) {
    const Vector3 v = layout.visitorPlace;
    const Vector3 w = layout.workPlace;

    GameObject* main = Inactive("MainCamera");
    main->SetTag("MainCamera");
    auto* camera = main->AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    camera->backgroundColor = {0.16f, 0.14f, 0.17f, 1};
    auto* brain = main->AddComponent<engine::CameraBrain>();
    // Default change from one virtual camera to another: one second, eased at both ends.
    brain->defaultBlend = {engine::CameraBlendStyle::EaseInOut, 1.0f};
    out.mainCamera = camera;
    out.brain = brain;

    // The emotions camera draws over the main one along the same view while the bubble shows.
    GameObject* emotions = GameObject::Create("EmotionsCamera", main);
    auto* emotionsCamera = emotions->AddComponent<engine::Camera>();
    // Copied once while building; a later change to the main camera's field of view does not reach
    // this one by itself.
    emotionsCamera->fieldOfView = camera->fieldOfView;
    // Clears depth but keeps the color already drawn, so the main camera's picture stays and what
    // this camera draws is not hidden behind the room.
    emotionsCamera->clearFlags = engine::CameraClearFlags::Depth;
    emotionsCamera->depth = 1;
    emotionsCamera->SetEnabled(false);
    out.emotionsCamera = emotionsCamera;
    main->SetActive(true);

    GameObject* rig = Inactive("VirtualCameras");
    GameObject* workTarget = GameObject::Create("WorkAreaTarget", rig);
    workTarget->transform()->SetPosition(w);
    // The area-selection camera moves in the visitor's frame (the camera assets' local positions).
    GameObject* areaRig = GameObject::Create("AreaSelectionRig", rig);
    areaRig->transform()->SetPosition(v);
    // The painting camera rests at a local x just short of its close-up place (0.717).
    GameObject* paintingPivot = GameObject::Create("PaintingCameraPivot", rig);
    // The pivot's shift and the camera's local x of 0.66 cancel out, so the painting camera starts
    // at the work place plus (0, 0.45, -0.2).
    paintingPivot->transform()->SetPosition(w - Vector3{0.66f, 0, 0});

    // One row per camera type, in the order of the enumeration; the row number is cast to the type
    // below. A new or moved type needs the same change here and in the names.
    const Shot shots[CameraSelector::CAMERA_COUNT] = {
        {v + Vector3{0.3f, 1.45f, 3.2f}, v + Vector3{-0.25f, 0.92f, 0}, 50},     // Tattoo_Room
        {v + Vector3{0.3f, 1.45f, 1.9f}, v + Vector3{0, 1.15f, 0}, 45},          // Before_Tattoo_Area_Selection
        {{0, 1.35f, 0.6f}, {}, 40},                                               // Tattoo_Area_Selection (local)
        {w + Vector3{-0.6f, 0.9f, 1.1f}, w, 45},                                 // After_Tattoo_Area_Selection
        {w + Vector3{0, 0.85f, -0.45f}, w, 40},                                  // Remote_Work_Area
        {w + Vector3{0, 0.5f, -0.22f}, w, 40},                                   // Work_Tattoo_Area
        {w + Vector3{0.05f, 0.45f, -0.25f}, w, 40},                              // Removing_Sketch
        {w + Vector3{0, 0.6f, -0.35f}, w, 40},                                   // Before_Tattoo_Contour
        {w + Vector3{0, 0.42f, -0.2f}, w, 40},                                   // Static_Tattoo_Contour
        {w + Vector3{0, 0.36f, -0.17f}, w, 40},                                  // Dynamic_Tattoo_Contour
        {w + Vector3{0, 0.62f, -0.3f}, w, 40},                                   // Before_Painting
        {{0.66f, 0.45f, -0.2f}, w, 40},                                           // Painting (local to its pivot)
        {v + Vector3{0, 1.35f, 1.3f}, v + Vector3{0, 1.2f, 0}, 45},              // After_Getting_Tattoo
        {v + Vector3{0.4f, 1.4f, 2.1f}, v + Vector3{0, 1.15f, 0}, 45},           // Before_Presentation
        {v + Vector3{0, 1.25f, 2.5f}, v + Vector3{0, 1.05f, 0}, 40},             // Presentation
    };
    static constexpr const char* kNames[CameraSelector::CAMERA_COUNT] = {
        "CM_Tattoo_Room", "CM_Before_Tattoo_Area_Selection", "CM_Tattoo_Area_Selection",
        "CM_After_Tattoo_Area_Selection", "CM_Remote_Work_Area", "CM_Work_Tattoo_Area", "CM_Removing_Sketch",
        "CM_Before_Tattoo_Contour", "CM_Static_Tattoo_Contour", "CM_Dynamic_Tattoo_Contour", "CM_Before_Painting",
        "CM_Painting", "CM_After_Getting_Tattoo", "CM_Before_Presentation", "CM_Presentation"};

    auto* selector = rig->AddComponent<CameraSelector>();
    for (int i = 0; i < CameraSelector::CAMERA_COUNT; ++i) {
        const Type type = static_cast<Type>(i);
        // Only these two cameras live in a frame of their own; the rest hang on the rig, which
        // stays at the origin, so their table positions are also world positions.
        GameObject* parent = type == Type::Tattoo_Area_Selection ? areaRig
                             : type == Type::Painting           ? paintingPivot
                                                                : rig;
        GameObject* go = GameObject::Create(kNames[i], parent);
        go->transform()->SetLocalPosition(shots[i].position);
        auto* vc = go->AddComponent<engine::VirtualCamera>();
        vc->lens.fieldOfView = shots[i].fieldOfView;
        // Kept small because the work cameras come close: the dynamic contour shot starts only
        // about 0.4 from the work place.
        vc->lens.nearClipPlane = 0.02f;
        vc->lens.farClipPlane = 30;
        // The room camera shows the reception until the first request; below every other
        // camera, so a selected camera wins even if that first request is not for the room.
        vc->priority = type == Type::Tattoo_Room ? 9 : 10;
        // Leaves the room camera as the only enabled one at the start.
        vc->SetEnabled(type == Type::Tattoo_Room);

        const bool feedback = type == Type::Static_Tattoo_Contour || type == Type::Dynamic_Tattoo_Contour;
        const bool closeUp = type == Type::Work_Tattoo_Area || type == Type::Remote_Work_Area || type == Type::Painting;
        if (type == Type::Tattoo_Area_Selection) {
            // Aims once while building, so the rotation is right before the first late update. The
            // local position (0, 1.35, 0.6) makes it face along negative z, towards the visitor's
            // axis.
            go->AddComponent<AreaCameraAim>()->Aim();
            go->AddComponent<engine::CameraRecomposer>()->SetEnabled(false);
        } else if (feedback) {
            // The contour cameras rest panned by the feedback's resting pan: aim so the rest looks at the work.
            AimAt(go->transform(), w);
            // The yaw of -12 and the recomposer's pan of 12 cancel, so the resting shot looks at
            // the work place. Both numbers must match CameraFeedback's default resting pan, to
            // which every turn returns; changing one alone leaves the shot beside the work.
            go->transform()->SetRotation(go->transform()->rotation() * engine::Quaternion::Euler(0, -12, 0));
            auto* recomposer = go->AddComponent<engine::CameraRecomposer>();
            recomposer->pan = 12;
            auto* noise = go->AddComponent<engine::CameraNoise>();
            // The camera's index as seed gives the two contour cameras different noise.
            noise->seed = static_cast<uint32_t>(i);
            // Needs no wiring here: it looks up the camera, noise and recomposer on its own
            // object, and all three have been added by now.
            go->AddComponent<CameraFeedback>();
        } else {
            // The range test relies on these types having consecutive numbers. The two contour
            // cameras also fall inside it but were taken by the branch above. Cameras matched here
            // follow the work target; the room, visitor and presentation shots get a fixed
            // rotation from their table aim instead.
            vc->lookAt = type == Type::Painting || (type >= Type::After_Tattoo_Area_Selection && type <= Type::Before_Painting)
                             ? workTarget->transform()
                             : nullptr;
            if (!vc->lookAt) AimAt(go->transform(), shots[i].aim);
            if (closeUp) {
                auto* recomposer = go->AddComponent<engine::CameraRecomposer>();
                recomposer->zoomScale = 0.8f;  // the close-up, switched on for the large tattoos
                recomposer->SetEnabled(false);
            }
        }
        // The same camera goes to the caller's record and to the selector, at the index of its
        // type in both; the framing pass later finds it through the record.
        out.virtualCameras[static_cast<size_t>(i)] = vc;
        selector->_virtualCameras[static_cast<size_t>(i)] = vc;
    }
    selector->_emotionsCamera = emotionsCamera;
    out.selector = selector;
    rig->SetActive(true);
}

// The work-table cameras frame the work model by its size; each keeps its own share of the view
// (wider shots for the moments the player looks on, closer ones while the contour is drawn).
void FrameWorkCameras(const SalonLayout& layout, SalonSceneObjects& out) {
    struct Framed {
        Type type;
        float share;
    };
    // Painting and After_Tattoo_Area_Selection also look at the work target but are not listed, so
    // they get no framing and keep their placed distance.
    static constexpr Framed kFramed[] = {
        {Type::Remote_Work_Area, 0.5f},       {Type::Work_Tattoo_Area, 0.55f},     {Type::Removing_Sketch, 0.55f},
        {Type::Before_Tattoo_Contour, 0.45f}, {Type::Static_Tattoo_Contour, 0.55f}, {Type::Dynamic_Tattoo_Contour, 0.62f},
        {Type::Before_Painting, 0.45f},
    };
    for (const Framed& f : kFramed) {
        engine::VirtualCamera* vc = out.virtualCameras[static_cast<size_t>(f.type)].get();
        if (!vc) continue;
        auto* framing = vc->gameObject()->AddComponent<WorkAreaFraming>();
        // The work place object exists only once the rooms are built, hence this pass of its own
        // after both builders. Its transform sits 2 mm above the layout's point, which is passed
        // as well.
        framing->_workPlace = out.workPlace ? out.workPlace.get()->transform() : nullptr;
        framing->_workPoint = layout.workPlace;
        framing->_share = f.share;
    }
}

}  // namespace

// Expects to run once per scene, since each call creates a complete new set of objects. The
// framing call must stay after the cameras and the rooms; the light and effects depend only on the
// layout.
SalonSceneObjects InstallCamerasAndRoom(const SalonLayout& layout) {
    SalonSceneObjects out;
    BuildCameras(layout, out);
    BuildRooms(layout, out);
    FrameWorkCameras(layout, out);
    BuildLightAndEffects(layout, out);
    // Stands on a root object of its own and is not part of the returned record.
    GameObject::Create("EventSystemCreator")->AddComponent<EventSystemCreator>();
    return out;
}
