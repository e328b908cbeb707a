#include "game/content/VisitorFigure.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vector3;

namespace {

GameObject* Node(const std::string& name, GameObject* parent, Vector3 at) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->transform()->SetLocalPosition(at);
    return g;
}

GameObject* Part(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                 Vector3 at = {}, Vector3 euler = {}) {
    GameObject* g = Node(name, parent, at);
    g->transform()->SetLocalEulerAngles(euler);
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return g;
}

std::shared_ptr<Material> Mat(const std::string& name, Color c = Color::white()) {
    auto m = std::make_shared<Material>("Standard", name);
    m->SetColor(c);
    return m;
}

// Low-poly shapes: few segments give the faceted look.
std::shared_ptr<Mesh> Limb(float r, float len) { return Mesh::Capsule(r, len, 6, 2); }
std::shared_ptr<Mesh> Ball(float r) { return Mesh::Sphere(r, 8, 6); }

// Pieces of one skinned mesh: each follows one bone.
struct Piece {
    std::shared_ptr<Mesh> mesh;
    Vector3 offset;
    int bone;
};

std::shared_ptr<Mesh> Merge(const std::string& name, const std::vector<Piece>& pieces) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (const auto& p : pieces) {
        const auto base = static_cast<uint32_t>(m->vertices.size());
        for (size_t i = 0; i < p.mesh->vertices.size(); ++i) {
            m->vertices.push_back(p.mesh->vertices[i] + p.offset);
            m->normals.push_back(i < p.mesh->normals.size() ? p.mesh->normals[i] : Vector3{0, 1, 0});
            m->uv.push_back(i < p.mesh->uv.size() ? p.mesh->uv[i] : engine::Vector2{});
            engine::BoneWeight w;
            w.bone = {p.bone, 0, 0, 0};
            m->boneWeights.push_back(w);
        }
        for (uint32_t t : p.mesh->triangles) m->triangles.push_back(base + t);
    }
    return m;
}

// A skinned renderer on `g` drawing the pieces with the bones.
void Skin(GameObject* g, const std::string& name, const std::vector<Piece>& pieces, std::vector<engine::Transform*> bones,
          std::shared_ptr<Material> mat) {
    auto* r = g->AddComponent<engine::SkinnedMeshRenderer>();
    r->sharedMesh = Merge(name, pieces);
    for (auto* b : bones) r->bones.push_back(b);
    r->SetSharedMaterial(std::move(mat));
    r->BindToCurrentPose();
}

}  // namespace

std::shared_ptr<engine::AnimatorController> VisitorFigure::Controller() {
    static std::shared_ptr<engine::AnimatorController> shared;
    if (shared) return shared;
    auto c = std::make_shared<engine::AnimatorController>("Visitor");
    auto clip = [](const std::string& name, float len, bool loop) { return std::make_shared<engine::AnimationClip>(name, len, loop); };
    // Standing still, breathing.
    auto idle = clip("Idle", 2, true);
    idle->AddScaleKey("Hips/Spine", 0, {1, 1, 1}).AddScaleKey("Hips/Spine", 1, {1, 1.015f, 1}).AddScaleKey("Hips/Spine", 2, {1, 1, 1});
    // Walking: legs and arms swing.
    auto walk = clip("Walk", 1, true);
    for (auto [leg, arm, sign] : {std::tuple{"Hips/Thigh_L", "Hips/Spine/Chest/Arm_L", 1.0f}, std::tuple{"Hips/Thigh_R", "Hips/Spine/Chest/Arm_R", -1.0f}}) {
        walk->AddRotationKey(leg, 0, Vector3{25 * sign, 0, 0}).AddRotationKey(leg, 0.5f, Vector3{-25 * sign, 0, 0}).AddRotationKey(leg, 1, Vector3{25 * sign, 0, 0});
        walk->AddRotationKey(arm, 0, Vector3{-20 * sign, 0, 0}).AddRotationKey(arm, 0.5f, Vector3{20 * sign, 0, 0}).AddRotationKey(arm, 1, Vector3{-20 * sign, 0, 0});
    }
    // Sitting: hips lowered, thighs forward, shins down.
    auto sitPose = [](engine::AnimationClip& a, float t) {
        a.AddPositionKey("Hips", t, {0, 0.5f, 0});
        for (const char* s : {"L", "R"}) {
            a.AddRotationKey(std::string("Hips/Thigh_") + s, t, Vector3{-90, 0, 0});
            a.AddRotationKey(std::string("Hips/Thigh_") + s + "/Shin_" + s, t, Vector3{90, 0, 0});
        }
    };
    auto standPose = [](engine::AnimationClip& a, float t) {
        a.AddPositionKey("Hips", t, {0, 0.95f, 0});
        for (const char* s : {"L", "R"}) {
            a.AddRotationKey(std::string("Hips/Thigh_") + s, t, Vector3{0, 0, 0});
            a.AddRotationKey(std::string("Hips/Thigh_") + s + "/Shin_" + s, t, Vector3{0, 0, 0});
        }
    };
    auto sitDown = clip("SitDown", 1, false);
    standPose(*sitDown, 0);
    sitPose(*sitDown, 1);
    auto sitting = clip("SittingOnChair", 2, true);
    sitPose(*sitting, 0);
    sitting->AddRotationKey("Hips/Spine/Chest/Neck/Head", 0, Vector3{0, -5, 0}).AddRotationKey("Hips/Spine/Chest/Neck/Head", 1, Vector3{0, 5, 0})
        .AddRotationKey("Hips/Spine/Chest/Neck/Head", 2, Vector3{0, -5, 0});
    auto standUp = clip("StandUp", 1, false);
    sitPose(*standUp, 0);
    standPose(*standUp, 1);
    auto emotion = [&](const std::string& name, Vector3 head, Vector3 arms) {
        auto a = clip(name, 1.2f, false);
        sitPose(*a, 0);
        a->AddRotationKey("Hips/Spine/Chest/Neck/Head", 0, Vector3{0, 0, 0}).AddRotationKey("Hips/Spine/Chest/Neck/Head", 0.4f, head)
            .AddRotationKey("Hips/Spine/Chest/Neck/Head", 1.2f, Vector3{0, 0, 0});
        for (const char* s : {"L", "R"})
            a->AddRotationKey(std::string("Hips/Spine/Chest/Arm_") + s, 0, Vector3{0, 0, 0})
                .AddRotationKey(std::string("Hips/Spine/Chest/Arm_") + s, 0.4f, arms)
                .AddRotationKey(std::string("Hips/Spine/Chest/Arm_") + s, 1.2f, Vector3{0, 0, 0});
        return a;
    };
    auto pose = [&](const std::string& name, float turn, Vector3 arm) {
        auto a = clip(name, 1, false);
        a->AddRotationKey("", 0, Vector3{0, 0, 0}).AddRotationKey("", 1, Vector3{0, turn, 0});
        a->AddRotationKey("Hips/Spine/Chest/Arm_R", 0, Vector3{0, 0, 0}).AddRotationKey("Hips/Spine/Chest/Arm_R", 1, arm);
        standPose(*a, 1);
        return a;
    };
    c->AddState("Idle", idle);
    c->AddState("WalkToTable", walk);
    c->AddState("WalkToSelectionTattooArea", walk);
    c->AddState("SitDown", sitDown);
    c->AddState("SittingOnChair", sitting);
    c->AddState("StandUp", standUp);
    c->AddState("IdleEmotion", emotion("IdleEmotion", {0, 10, 0}, {0, 0, 0}));
    c->AddState("GoodEmotion", emotion("GoodEmotion", {-15, 0, 0}, {0, 0, 60}));
    c->AddState("BadEmotion", emotion("BadEmotion", {0, 25, 10}, {20, 0, 0}));
    c->AddState("DefaultFinalPose", pose("DefaultFinalPose", 0, {0, 0, 30}));
    c->AddState("ShowLeftSide", pose("ShowLeftSide", -90, {0, 0, 20}));
    c->AddState("ShowRightSide", pose("ShowRightSide", 90, {0, 0, 20}));
    c->AddState("ShowFrontSide", pose("ShowFrontSide", 0, {0, 0, 80}));
    c->AddState("ShowPartRightSide", pose("ShowPartRightSide", 45, {0, 0, 40}));
    c->defaultState = "Idle";
    for (const char* t : {"WalkToTable", "WalkToSelectionTattooArea", "SitDown", "SittingOnChair", "StandUp", "DefaultFinalPose",
                          "ShowLeftSide", "ShowRightSide", "ShowFrontSide", "ShowPartRightSide", "IdleEmotion", "GoodEmotion", "BadEmotion"}) {
        c->AddTrigger(t);
        c->AddAnyStateTransition(t, 0.2f).If(t).canTransitionToSelf = true;
    }
    // One-shot moves settle into the pose they lead to.
    c->AddTransition("WalkToTable", "Idle").ExitTime(1);
    c->AddTransition("SitDown", "SittingOnChair").ExitTime(1);
    for (const char* e : {"IdleEmotion", "GoodEmotion", "BadEmotion"}) c->AddTransition(e, "SittingOnChair").ExitTime(1);
    c->AddTransition("StandUp", "Idle").ExitTime(1);
    shared = c;
    return shared;
}

void VisitorFigure::Build(GameObject& root, bool girl) {
    auto* fig = root.AddComponent<VisitorFigure>();
    const float s = girl ? 0.94f : 1.0f;  // the girl is a little smaller
    fig->_skinMaterial = Mat(girl ? "Girl_Skin" : "Boy_Skin");
    fig->_hairMaterial = Mat(girl ? "Girl_Hair" : "Boy_Hair");
    fig->_eyesMaterial = Mat("Eyes");
    fig->_teethMaterial = Mat("Teeth");
    fig->_torsoMaterial = Mat("Torso", girl ? Color(0.85f, 0.3f, 0.45f) : Color(0.25f, 0.45f, 0.8f));
    fig->_legsMaterial = Mat("Legs");
    fig->_feetMaterial = Mat("Feet");
    fig->_glassesMaterial = Mat("Glasses", Color(0.1f, 0.1f, 0.12f));
    fig->_earringsMaterial = Mat("Earrings", Color(0.95f, 0.8f, 0.3f));
    fig->_piercingMaterial = Mat("Piercing", Color(0.8f, 0.8f, 0.85f));
    fig->_glassesColor = {Color(0.1f, 0.1f, 0.12f), Color(0.55f, 0.3f, 0.15f), Color(0.85f, 0.2f, 0.25f), Color(0.2f, 0.45f, 0.85f),
                          Color(0.95f, 0.8f, 0.3f),  Color(0.9f, 0.9f, 0.92f),  Color(0.6f, 0.3f, 0.75f)};
    fig->_accessoryColor = {Color(0.95f, 0.8f, 0.3f), Color(0.85f, 0.85f, 0.9f), Color(0.85f, 0.2f, 0.3f)};

    // The animated model is the root's first child.
    GameObject* model = Node("Model", &root, {});
    model->AddComponent<engine::Animator>(Controller());
    GameObject* hips = Node("Hips", model, {0, 0.95f * s, 0});
    GameObject* spine = Node("Spine", hips, {0, 0.05f * s, 0});
    GameObject* chest = Node("Chest", spine, {0, 0.3f * s, 0});
    GameObject* neck = Node("Neck", chest, {0, 0.17f * s, 0});
    GameObject* head = Node("Head", neck, {0, 0.16f * s, 0});
    Part("Neck_Skin", neck, Limb(0.045f * s, 0.14f * s), fig->_skinMaterial, {0, 0.04f * s, 0});
    Part("Head_Skin", head, Ball(0.115f * s), fig->_skinMaterial);
    for (float x : {-0.04f, 0.04f}) Part(x < 0 ? "Eye_R" : "Eye_L", head, Ball(0.018f * s), fig->_eyesMaterial, {x * s, 0.02f * s, 0.1f * s});
    Part("Teeth", head, Mesh::Box({0.05f * s, 0.012f * s, 0.01f * s}), fig->_teethMaterial, {0, -0.045f * s, 0.105f * s});

    // Torso variants: entry 0 is the one worn.
    const float torsoW = girl ? 0.3f : 0.36f;
    fig->_torsoType.push_back(Part("Torso_0", spine, Mesh::Box({torsoW * s, 0.46f * s, 0.2f * s}), fig->_torsoMaterial, {0, 0.2f * s, 0}));
    fig->_torsoType.push_back(Part("Torso_1", spine, Mesh::Box({(torsoW + 0.04f) * s, 0.5f * s, 0.24f * s}), fig->_torsoMaterial, {0, 0.2f * s, 0}));
    for (size_t i = 0; i < fig->_torsoType.size(); ++i) fig->_torsoType[i]->SetActive(false);

    // Arms (skin).
    for (int side : {1, -1}) {
        const std::string tag = side > 0 ? "L" : "R";
        GameObject* arm = Node("Arm_" + tag, chest, {side * (torsoW / 2 + 0.04f) * s, 0.12f * s, 0});
        Part("UpperArm_Skin_" + tag, arm, Limb(0.045f * s, 0.3f * s), fig->_skinMaterial, {0, -0.13f * s, 0});
        GameObject* fore = Node("Forearm_" + tag, arm, {0, -0.28f * s, 0});
        Part("Forearm_Skin_" + tag, fore, Limb(0.04f * s, 0.28f * s), fig->_skinMaterial, {0, -0.13f * s, 0});
        GameObject* hand = Node("Hand_" + tag, fore, {0, -0.28f * s, 0});
        Part("Hand_Skin_" + tag, hand, Mesh::Box({0.07f * s, 0.1f * s, 0.03f * s}), fig->_skinMaterial, {0, -0.04f * s, 0});
    }
    // Legs: the bones, then the leg variants (bare, trousers, leggings; the boy: bare, shorts, long shorts).
    std::vector<GameObject*> thighs, shins;
    for (int side : {1, -1}) {
        const std::string tag = side > 0 ? "L" : "R";
        GameObject* thigh = Node("Thigh_" + tag, hips, {side * 0.09f * s, 0, 0});
        GameObject* shin = Node("Shin_" + tag, thigh, {0, -0.44f * s, 0});
        thighs.push_back(thigh);
        shins.push_back(shin);
    }
    // Each leg variant is one skinned renderer on the variant's own object (the dressing gives
    // the bare legs the skin material); boys' shorts leave the shins to a second, skin-coloured one.
    const char* legNames[3] = {"Legs_Bare", girl ? "Legs_Trousers" : "Legs_Shorts", girl ? "Legs_Leggings" : "Legs_LongShorts"};
    std::vector<engine::Transform*> legBones{thighs[0]->transform(), shins[0]->transform(), thighs[1]->transform(), shins[1]->transform()};
    for (int v = 0; v < 3; ++v) {
        GameObject* legs = Node(legNames[v], hips, {});
        const float upper = v == 0 ? 0.06f : 0.068f, lower = v == 0 ? 0.05f : 0.056f;
        const bool coveredShin = v != 0 && (girl || v == 2);
        std::vector<Piece> cloth, bare;
        for (int i = 0; i < 2; ++i) {
            const float x = thighs[i]->transform()->localPosition().x;
            cloth.push_back({Limb(upper * s, 0.46f * s), {x, -0.21f * s, 0}, i * 2});
            (coveredShin || v == 0 ? cloth : bare).push_back({Limb(lower * s, 0.44f * s), {x, -0.65f * s, 0}, i * 2 + 1});
        }
        Skin(legs, legNames[v], cloth, legBones, v == 0 ? fig->_skinMaterial : fig->_legsMaterial);
        if (!bare.empty()) Skin(Node("Shins", legs, {}), std::string(legNames[v]) + "_Shins", bare, legBones, fig->_skinMaterial);
        legs->SetActive(false);
        fig->_legsType.push_back(legs);
    }
    // Feet.
    // Feet: one skinned renderer, each foot following its shin.
    GameObject* feet = Node("Feet", hips, {});
    std::vector<Piece> footPieces;
    for (int i = 0; i < 2; ++i)
        footPieces.push_back({Mesh::Box({0.09f * s, 0.07f * s, 0.22f * s}), {thighs[i]->transform()->localPosition().x, -0.9f * s, 0.04f * s}, i * 2 + 1});
    Skin(feet, "Feet", footPieces, legBones, fig->_feetMaterial);
    feet->SetActive(false);
    fig->_feet = feet;

    // Hair variants. The girl: long, bob, ponytail, bun (the last is never reached by the dressing's
    // stepping). The boy: short, crew cut, quiff, curly, spiky, and two mohawks (6 and 7).
    // The variant's own object carries the main piece's renderer (a mohawk material goes there).
    auto hair = [&](const std::string& name, std::vector<std::pair<std::shared_ptr<Mesh>, Vector3>> pieces) {
        GameObject* h = Part(name, head, pieces[0].first, fig->_hairMaterial, pieces[0].second);
        for (size_t i = 1; i < pieces.size(); ++i)
            Part(name + "_" + std::to_string(i), h, pieces[i].first, fig->_hairMaterial, pieces[i].second - pieces[0].second);
        h->SetActive(false);
        fig->_hairType.push_back(h);
    };
    if (girl) {
        hair("Hair_Long", {{Ball(0.125f * s), {0, 0.02f * s, -0.01f * s}}, {Mesh::Box({0.24f * s, 0.3f * s, 0.08f * s}), {0, -0.12f * s, -0.07f * s}}});
        hair("Hair_Bob", {{Ball(0.128f * s), {0, 0.01f * s, -0.01f * s}}, {Mesh::Box({0.26f * s, 0.12f * s, 0.16f * s}), {0, -0.05f * s, -0.03f * s}}});
        hair("Hair_Ponytail", {{Ball(0.122f * s), {0, 0.02f * s, -0.01f * s}}, {Limb(0.04f * s, 0.25f * s), {0, -0.05f * s, -0.14f * s}}});
        hair("Hair_Bun", {{Ball(0.122f * s), {0, 0.02f * s, -0.01f * s}}, {Ball(0.06f * s), {0, 0.13f * s, -0.05f * s}}});
    } else {
        hair("Hair_Short", {{Ball(0.12f * s), {0, 0.03f * s, -0.01f * s}}});
        hair("Hair_Crew", {{Ball(0.118f * s), {0, 0.025f * s, -0.005f * s}}});
        hair("Hair_Quiff", {{Ball(0.12f * s), {0, 0.03f * s, -0.01f * s}}, {Mesh::Box({0.12f * s, 0.05f * s, 0.06f * s}), {0, 0.11f * s, 0.07f * s}}});
        hair("Hair_Curly", {{Ball(0.13f * s), {0, 0.04f * s, -0.01f * s}}});
        hair("Hair_Spiky", {{Ball(0.12f * s), {0, 0.03f * s, -0.01f * s}}, {Mesh::Box({0.16f * s, 0.06f * s, 0.14f * s}), {0, 0.12f * s, 0}}});
        hair("Hair_Mohawk", {{Mesh::Box({0.04f * s, 0.1f * s, 0.24f * s}), {0, 0.13f * s, -0.01f * s}}});
        hair("Hair_Mohawk_High", {{Mesh::Box({0.04f * s, 0.16f * s, 0.24f * s}), {0, 0.16f * s, -0.01f * s}}});
    }
    // Glasses: round, square, sunglasses, aviators.
    const float gz = 0.112f * s, gy = 0.02f * s;
    for (int g = 0; g < 4; ++g) {
        GameObject* glasses = Node("Glasses_" + std::to_string(g + 1), head, {0, gy, gz});
        for (float x : {-0.045f, 0.045f}) {
            auto lens = g == 0 ? Mesh::Sphere(0.03f * s, 8, 4) : Mesh::Box({(g == 3 ? 0.06f : 0.055f) * s, (g == 2 ? 0.03f : 0.04f) * s, 0.008f * s});
            Part(x < 0 ? "Lens_R" : "Lens_L", glasses, lens, fig->_glassesMaterial, {x * s, 0, 0});
        }
        Part("Bridge", glasses, Mesh::Box({0.03f * s, 0.006f * s, 0.006f * s}), fig->_glassesMaterial);
        glasses->SetActive(false);
        fig->_glassesType.push_back(glasses);
    }
    // Earrings: studs, rings, drops. Piercings: nose, eyebrow, lip.
    for (int e = 0; e < 3; ++e) {
        GameObject* ear = Node("Earrings_" + std::to_string(e + 1), head, {});
        for (float x : {-0.118f, 0.118f})
            Part(x < 0 ? "Earring_R" : "Earring_L", ear, e == 2 ? Limb(0.008f * s, 0.05f * s) : Ball((e == 0 ? 0.01f : 0.016f) * s),
                 fig->_earringsMaterial, {x * s, (e == 2 ? -0.04f : -0.02f) * s, 0});
        ear->SetActive(false);
        fig->_earringsType.push_back(ear);
    }
    const Vector3 piercingAt[3] = {{0.012f, -0.01f, 0.118f}, {0.05f, 0.055f, 0.105f}, {0.015f, -0.05f, 0.11f}};
    for (int p = 0; p < 3; ++p) {
        GameObject* pierce = Node("Piercing_" + std::to_string(p + 1), head, {});
        Part("Stud", pierce, Ball(0.008f * s), fig->_piercingMaterial, piercingAt[p] * s);
        pierce->SetActive(false);
        fig->_piercingType.push_back(pierce);
    }
    // Attachment points for the tattooed body parts (boy 0..8, girl 0..10).
    struct Attach { const char* name; GameObject* parent; Vector3 at; };
    std::vector<Attach> points;
    GameObject* armL = chest->transform()->Find("Arm_L")->gameObject();
    GameObject* armR = chest->transform()->Find("Arm_R")->gameObject();
    if (girl) {
        points = {{"Shoulder_L", armL, {0.02f, 0, 0}}, {"UpperArm_L", armL, {0.03f, -0.13f, 0}}, {"Forearm_L", armL, {0.03f, -0.4f, 0}},
                  {"Wrist_L", armL, {0.03f, -0.52f, 0}}, {"Shoulder_R", armR, {-0.02f, 0, 0}}, {"Arm_R", armR, {-0.03f, -0.3f, 0}},
                  {"Wrist_R", armR, {-0.03f, -0.52f, 0}}, {"Hand_R", armR, {-0.03f, -0.6f, 0.01f}}, {"Neck", neck, {0, 0.04f, 0.02f}},
                  {"Back", chest, {0, 0, -0.11f}}, {"Front", spine, {0, 0.1f, 0.11f}}};
    } else {
        points = {{"Chest", chest, {0, 0, 0.11f}}, {"Neck", neck, {0, 0.04f, 0.03f}}, {"Back", chest, {0, -0.02f, -0.11f}},
                  {"UpperArm_R", armR, {-0.03f, -0.13f, 0}}, {"Forearm_R", armR, {-0.03f, -0.4f, 0}}, {"UpperArm_L", armL, {0.03f, -0.13f, 0}},
                  {"Forearm_L", armL, {0.03f, -0.4f, 0}}, {"Leg_R", thighs[1], {0, -0.3f, 0}}, {"Leg_L", thighs[0], {0, -0.3f, 0}}};
    }
    for (const auto& p : points) fig->_bodyPartWithTattooParents.push_back(Node("Attach_" + std::string(p.name), p.parent, p.at * s));
}
