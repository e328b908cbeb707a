/*
 * Builds a visitor's object tree: bones under a "Model" child, renderers for the body and its
 * wardrobe variants, attachment nodes, and an animator whose controller is shared per figure kind.
 * Build adds the component and its materials first, because both builders take them from there,
 * then uses generated meshes if a "Body" is stored and primitive shapes otherwise. LoadMeshes or
 * UseMeshes must therefore run before Build. Both builders name and nest the bones alike, since
 * clips and attachments find them by path, and leave the wardrobe variants inactive, in list
 * order.
 */
#include "game/content/VisitorFigure.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "game/content/ContentKeys.h"
#include "game/content/FigureShape.h"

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

// Makes a new material at each call, so recolouring one visitor's does not change another's.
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
    // `offset` is added to every vertex, in the space of the renderer's object. `bone` is a
    // position in the bone list given to Skin, not a figure::Bone value.
    std::shared_ptr<Mesh> mesh;
    Vector3 offset;
    int bone;
};

// Joins the pieces into one mesh, copying their vertices shifted by the offset and tying each to
// its piece's bone.
std::shared_ptr<Mesh> Merge(const std::string& name, const std::vector<Piece>& pieces) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (const auto& p : pieces) {
        // Triangle indices count from the start of their own piece, so they are raised by the
        // vertices already present: after a piece of 40, index 5 becomes 45.
        const auto base = static_cast<uint32_t>(m->vertices.size());
        for (size_t i = 0; i < p.mesh->vertices.size(); ++i) {
            m->vertices.push_back(p.mesh->vertices[i] + p.offset);
            // Missing normals and texture coordinates are filled in so that all the vertex arrays
            // keep the same length.
            m->normals.push_back(i < p.mesh->normals.size() ? p.mesh->normals[i] : Vector3{0, 1, 0});
            m->uv.push_back(i < p.mesh->uv.size() ? p.mesh->uv[i] : engine::Vector2{});
            engine::BoneWeight w;
            // Just the bone indices are set; the weights stay as BoneWeight initialises them.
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
    // Comes last: the bone list must be complete, and the bones must still stand in the pose the
    // vertices were laid out for.
    r->BindToCurrentPose();
}

}  // namespace

namespace {

using figure::Skeleton;

Vector3 ToV(figure::V3 v) { return {v.x, v.y, v.z}; }

// Two slots that live as long as the program, girl in 1 and boy in 0. The reference is writable,
// which is how UseMeshes replaces a set.
VisitorFigure::Meshes& MeshStore(bool girl) {
    static VisitorFigure::Meshes store[2];
    return store[girl ? 1 : 0];
}

// Bone paths under "Model", as the clips address them.
std::string PathOf(bool girl, int bone) {
    // Starts at the bone and puts each parent's name in front until the hips, whose parent is -1.
    // Forearm_L has to come out as "Hips/Spine/Chest/Arm_L/Forearm_L", the way the clips spell it.
    const auto& sk = Skeleton(girl);
    std::string path = sk[bone].name;
    for (int p = sk[bone].parent; p >= 0; p = sk[p].parent) path = std::string(sk[p].name) + "/" + path;
    return path;
}

// Attachment points for the tattooed body parts (boy 0..8, girl 0..10): the bone each follows and
// where on the figure it sits at rest.
struct AttachPoint {
    // The offset is measured from the bone in the boy's size; the users of this list scale it by
    // 0.94 for the girl.
    const char* name;
    int bone;
    figure::V3 offset;
};
// The order is the body part's index, for AttachmentRest as well as for the nodes AddAttachments
// appends, so entries can't be moved freely. The same index means different places on the two
// figures: 0 is the girl's Shoulder_L but the boy's Chest.
const std::vector<AttachPoint>& Attachments(bool girl) {
    using namespace figure;
    static const std::vector<AttachPoint> g = {
        {"Shoulder_L", Arm_L, {0.02f, 0, 0}},       {"UpperArm_L", Arm_L, {0.02f, -0.14f, 0}}, {"Forearm_L", Forearm_L, {0.02f, -0.12f, 0}},
        {"Wrist_L", Hand_L, {0.01f, 0, 0}},         {"Shoulder_R", Arm_R, {-0.02f, 0, 0}},     {"Arm_R", Arm_R, {-0.02f, -0.2f, 0}},
        {"Wrist_R", Hand_R, {-0.01f, 0, 0}},        {"Hand_R", Hand_R, {-0.01f, -0.05f, 0.01f}}, {"Neck", Neck, {0, 0.04f, 0.02f}},
        {"Back", Chest, {0, 0, -0.1f}},             {"Front", Spine, {0, 0.1f, 0.1f}}};
    static const std::vector<AttachPoint> b = {
        {"Chest", Chest, {0, 0, 0.11f}},            {"Neck", Neck, {0, 0.04f, 0.03f}},        {"Back", Chest, {0, -0.02f, -0.11f}},
        {"UpperArm_R", Arm_R, {-0.02f, -0.14f, 0}}, {"Forearm_R", Forearm_R, {-0.02f, -0.12f, 0}}, {"UpperArm_L", Arm_L, {0.02f, -0.14f, 0}},
        {"Forearm_L", Forearm_L, {0.02f, -0.12f, 0}}, {"Leg_R", Thigh_R, {0, -0.3f, 0}},        {"Leg_L", Thigh_L, {0, -0.3f, 0}}};
    return girl ? g : b;
}

void AddAttachments(VisitorFigure& fig, GameObject* model, bool girl) {
    for (const auto& a : Attachments(girl)) {
        engine::Transform* bone = model->transform()->Find(PathOf(girl, a.bone));
        // A bone that isn't found falls back to the model, so the list still gets one node per
        // entry and later indices don't shift.
        GameObject* parent = bone ? bone->gameObject() : model;
        // For the girl an arm offset of -0.14 becomes -0.1316.
        fig._bodyPartWithTattooParents.push_back(Node(std::string("Attach_") + a.name, parent, ToV(a.offset * (girl ? 0.94f : 1.0f))));
    }
}

// Unpacks the flat arrays of a mesh file into engine vectors. Normals and texture coordinates are
// read for every vertex without a check, so they must be as long as the positions call for.
std::shared_ptr<Mesh> ToMesh(const figure::MeshData& d, const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    const size_t n = d.vertexCount();
    m->vertices.resize(n);
    m->normals.resize(n);
    m->uv.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m->vertices[i] = {d.positions[i * 3], d.positions[i * 3 + 1], d.positions[i * 3 + 2]};
        m->normals[i] = {d.normals[i * 3], d.normals[i * 3 + 1], d.normals[i * 3 + 2]};
        m->uv[i] = {d.uvs[i * 2], d.uvs[i * 2 + 1]};
    }
    // Rigid parts carry no bone data; their mesh is left without weights and simply follows its
    // parent node.
    if (!d.bones.empty()) {
        m->boneWeights.resize(n);
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                m->boneWeights[i].bone[k] = d.bones[i * 4 + k];
                m->boneWeights[i].weight[k] = d.weights[i * 4 + k];
            }
    }
    // Both detail levels index the same vertices, so the coarser one costs an index list and no
    // vertex data.
    m->triangles = d.indices;
    m->coarseTriangles = d.coarseIndices;
    m->coarseError = d.coarseError;
    return m;
}

}  // namespace

// On the floor, to the left (+x) and in front (+z) of the standing place at the origin. The
// waiting clip and the start of WalkToTable both use it, so the visitor doesn't jump between them.
Vector3 VisitorFigure::DoorPlace() { return {2.7f, 0, 1.6f}; }

// Gives the attachment's place in figure space without building a figure. Adding the offset
// straight to the bone's position is enough because rest rotations are identity.
Vector3 VisitorFigure::AttachmentRest(bool girl, int index) {
    const auto& list = Attachments(girl);
    // An index outside the list counts as 0.
    if (index < 0 || index >= int(list.size())) index = 0;
    const auto& a = list[size_t(index)];
    // Just the offset is scaled: the skeleton asked for is already the girl's own.
    return ToV(Skeleton(girl)[a.bone].position + a.offset * (girl ? 0.94f : 1.0f));
}

// Replaces the whole set for that figure kind. Visitors built earlier are not rebuilt; the next
// Build sees the new meshes.
void VisitorFigure::UseMeshes(bool girl, Meshes meshes) { MeshStore(girl) = std::move(meshes); }
const VisitorFigure::Meshes& VisitorFigure::MeshesOf(bool girl) { return MeshStore(girl); }

// Reads every part the figure consists of and returns how many were loaded. An unreadable part is
// logged and skipped, and the new set replaces the stored one even when it is empty, so a failed
// load does not keep earlier meshes.
int VisitorFigure::LoadMeshes(const std::string& contentDir, bool girl) {
    Meshes meshes;
    for (const auto& part : figure::Parts(girl)) {
        const std::string key = ContentKeys::FigureMesh(girl, part.name);
        std::string why;
        auto data = figure::ReadMeshFile(std::filesystem::path(contentDir) / key, &why);
        if (!data) {
            engine::Log::Error("Visitor figure: '{}' {}; that part is drawn as a stand-in", key, why);
            continue;
        }
        // Stored under the part's plain name, which is what the builders look up.
        meshes[part.name] = ToMesh(*data, part.name);
    }
    // Counted before the set is moved away.
    const int n = static_cast<int>(meshes.size());
    UseMeshes(girl, std::move(meshes));
    return n;
}

// Writes all clips and the state machine in code at the first call for each figure kind; later
// calls return that same controller, so a change made to it reaches every visitor of the kind.
// Bone paths are relative to the "Model" object carrying the animator, and the empty path is that
// object itself.
std::shared_ptr<engine::AnimatorController> VisitorFigure::Controller(bool girl) {
    static std::shared_ptr<engine::AnimatorController> shared[2];
    auto& slot = shared[girl ? 1 : 0];
    if (slot) return slot;
    const auto& sk = Skeleton(girl);
    const float hipY = sk[figure::Hips].position.y;
    // These must match the names and nesting of the bone nodes in both builders; a renamed bone
    // would no longer be reached by its keys.
    const std::string hips = "Hips", spine = "Hips/Spine", chest = "Hips/Spine/Chest", head = "Hips/Spine/Chest/Neck/Head";
    auto arm = [](const char* s) { return std::string("Hips/Spine/Chest/Arm_") + s; };
    auto fore = [&](const char* s) { return arm(s) + "/Forearm_" + s; };
    auto thigh = [](const char* s) { return std::string("Hips/Thigh_") + s; };
    auto shin = [&](const char* s) { return thigh(s) + "/Shin_" + s; };
    auto c = std::make_shared<engine::AnimatorController>(girl ? "Girl_Visitor" : "Boy_Visitor");
    auto clip = [](const std::string& name, float len, bool loop) { return std::make_shared<engine::AnimationClip>(name, len, loop); };
    // Where the visitor is and which way it faces (the model's own place under the root).
    auto place = [](engine::AnimationClip& a, float t, Vector3 at, float yaw) {
        a.AddPositionKey("", t, at).AddRotationKey("", t, Vector3{0, yaw, 0});
    };
    // The standing pose: arms relaxed, a little out from the body.
    auto stand = [&](engine::AnimationClip& a, float t) {
        a.AddPositionKey(hips, t, {0, hipY, 0});
        for (const char* s : {"L", "R"}) {
            // Sideways turns are mirrored: the left arm gets +4 degrees and the right -4.
            const float side = s[0] == 'L' ? 1.0f : -1.0f;
            a.AddRotationKey(thigh(s), t, Vector3{0, 0, 0}).AddRotationKey(shin(s), t, Vector3{0, 0, 0});
            a.AddRotationKey(arm(s), t, Vector3{0, 0, 4 * side}).AddRotationKey(fore(s), t, Vector3{-8, 0, 0});
        }
        a.AddRotationKey(spine, t, Vector3{0, 0, 0}).AddRotationKey(head, t, Vector3{0, 0, 0});
    };
    // Sitting on the chair behind the standing place: hips down and back, thighs forward, shins down,
    // hands resting on the thighs.
    const Vector3 seat{0, hipY - 0.435f * (girl ? 0.94f : 1.0f), -0.3f};
    // The seat is 0.435 m below the standing hips for the boy and 0.435 * 0.94 = 0.409 m for the
    // girl, and 0.3 m further back for both.
    auto sit = [&](engine::AnimationClip& a, float t) {
        a.AddPositionKey(hips, t, seat);
        for (const char* s : {"L", "R"}) {
            const float side = s[0] == 'L' ? 1.0f : -1.0f;
            // Turns add up along the chain: the thigh's -88 lays it forward, and the shin's +86 on
            // top leaves the shin at -2, almost upright.
            a.AddRotationKey(thigh(s), t, Vector3{-88, 0, 4 * side}).AddRotationKey(shin(s), t, Vector3{86, 0, 0});
            a.AddRotationKey(arm(s), t, Vector3{-28, 0, 6 * side}).AddRotationKey(fore(s), t, Vector3{-48, 0, 0});
        }
        a.AddRotationKey(spine, t, Vector3{-4, 0, 0}).AddRotationKey(head, t, Vector3{0, 0, 0});
    };
    // A walk from `from` to `to`: four strides, turning to face the room at the end.
    auto walk = [&](const std::string& name, Vector3 from, Vector3 to, float seconds) {
        auto a = clip(name, seconds, false);
        Vector3 d = to - from;
        // Yaw 0 faces +z, hence x before z. From the door to the origin d is (-2.7, 0, -1.6), a
        // heading of about -120.7 degrees.
        const float heading = std::atan2(d.x, d.z) * 57.29578f;
        // The last half second is kept for turning to yaw 0 on the spot, so a walk must last
        // longer than that.
        const float strideEnd = seconds - 0.5f;
        place(*a, 0, from, heading);
        place(*a, strideEnd, to, heading);
        a->AddPositionKey("", seconds, to).AddRotationKey("", seconds, Vector3{0, 0, 0});
        // About half a second per step, at least two: the 3 s walk strides for 2.5 s in 5 steps,
        // the 1.6 s one for 1.1 s in 2.
        const int steps = std::max(2, int(std::round(strideEnd / 0.5f)));
        for (int i = 0; i <= steps; ++i) {
            const float t = strideEnd * float(i) / float(steps);
            // Alternates the leading leg. On even steps the left thigh is at -24, forward, and the
            // right at +24, behind.
            const float sgn = (i % 2 == 0) ? 1.0f : -1.0f;
            const bool last = i == steps;
            // The last step brings legs and arms back to the middle, so the figure doesn't turn on
            // the spot with its legs apart.
            const float swing = last ? 0.0f : 24.0f;
            a->AddRotationKey(thigh("L"), t, Vector3{-swing * sgn, 0, 0}).AddRotationKey(thigh("R"), t, Vector3{swing * sgn, 0, 0});
            // Each arm swings against the leg of its own side, by 0.8 of the angle: 19.2 degrees
            // against 24.
            a->AddRotationKey(arm("L"), t, Vector3{swing * 0.8f * sgn, 0, 4}).AddRotationKey(arm("R"), t, Vector3{-swing * 0.8f * sgn, 0, -4});
            a->AddPositionKey(hips, t, {0, hipY, 0});
            if (!last) {
                // Mid-stride the swinging knee bends and the body rises a little.
                const float tm = strideEnd * (float(i) + 0.5f) / float(steps);
                // The leg that is behind at this step has to pass to the front, so its knee bends
                // by 38 degrees while the supporting one stays at 4. After an even step that is
                // the right leg.
                a->AddRotationKey(shin(sgn > 0 ? "R" : "L"), tm, Vector3{38, 0, 0}).AddRotationKey(shin(sgn > 0 ? "L" : "R"), tm, Vector3{4, 0, 0});
                a->AddPositionKey(hips, tm, {0, hipY + 0.02f, 0});
            }
            a->AddRotationKey(shin("L"), t, Vector3{6, 0, 0}).AddRotationKey(shin("R"), t, Vector3{6, 0, 0});
            a->AddRotationKey(fore("L"), t, Vector3{-14, 0, 0}).AddRotationKey(fore("R"), t, Vector3{-14, 0, 0});
        }
        // The closing half second eases from the last step into the standing pose, which is also
        // where Idle starts.
        stand(*a, seconds);
        return a;
    };
    const Vector3 door = DoorPlace();
    auto waiting = clip("WaitingAtDoor", 2, true);
    // Yaw -90 faces -x, away from the door's side of the room.
    place(*waiting, 0, door, -90);
    stand(*waiting, 0);
    // Standing still, breathing, glancing around.
    auto idle = clip("Idle", 4, true);
    place(*idle, 0, {}, 0);
    stand(*idle, 0);
    // Breathing stretches the spine by 1.2 percent at 2 s. The first and last keys are equal, here
    // and for the head, so the loop closes without a jump.
    idle->AddScaleKey(spine, 0, {1, 1, 1}).AddScaleKey(spine, 2, {1, 1.012f, 1.01f}).AddScaleKey(spine, 4, {1, 1, 1});
    idle->AddRotationKey(head, 0, Vector3{0, 0, 0}).AddRotationKey(head, 1.5f, Vector3{-3, 12, 0}).AddRotationKey(head, 3, Vector3{0, -6, 0})
        .AddRotationKey(head, 4, Vector3{0, 0, 0});
    // The clip moves the model itself from the door to the origin, where the idle and seated clips
    // also hold it.
    auto walkToTable = walk("WalkToTable", door, {}, 3.0f);
    // Into the tattoo room: a few steps to the place under the lamp.
    auto walkToArea = walk("WalkToSelectionTattooArea", {-0.9f, 0, -0.5f}, {}, 1.6f);
    auto sitDown = clip("SitDown", 1.2f, false);
    place(*sitDown, 0, {}, 0);
    stand(*sitDown, 0);
    sit(*sitDown, 1.2f);
    // At half time the hips are 0.18 m of the 0.3 m back but just 0.15 m down, so the figure
    // pushes back first and then drops. The key is added after the one at 1.2 s, so keys need not
    // be added in order of time.
    sitDown->AddPositionKey(hips, 0.6f, {0, hipY - 0.15f, -0.18f});
    auto sitting = clip("SittingOnChair", 4, true);
    place(*sitting, 0, {}, 0);
    sit(*sitting, 0);
    sitting->AddRotationKey(head, 0, Vector3{0, -6, 0}).AddRotationKey(head, 2, Vector3{2, 8, 0}).AddRotationKey(head, 4, Vector3{0, -6, 0});
    auto standUp = clip("StandUp", 1.2f, false);
    place(*standUp, 0, {}, 0);
    sit(*standUp, 0);
    // The same halfway point as in SitDown, so standing up retraces the path of sitting down.
    standUp->AddPositionKey(hips, 0.6f, {0, hipY - 0.15f, -0.18f});
    stand(*standUp, 1.2f);
    // Reactions while seated: a nod and raised arms for good, a head shake and slump for bad.
    auto emotion = [&](const std::string& name, Vector3 headTurn, Vector3 arms, float lean) {
        auto a = clip(name, 1.4f, false);
        place(*a, 0, {}, 0);
        sit(*a, 0);
        // The head goes to `headTurn`, swings past the middle to 0.6 of it on the other side, and
        // comes back: (8, 22, 0) at 0.35 s becomes (-4.8, -13.2, 0) at 0.7 s.
        a->AddRotationKey(head, 0, Vector3{0, 0, 0}).AddRotationKey(head, 0.35f, headTurn).AddRotationKey(head, 0.7f, headTurn * -0.6f)
            .AddRotationKey(head, 1.4f, Vector3{0, 0, 0});
        // `lean` is added to the seated spine's -4: the good reaction's -6 leans back to -10, the
        // bad one's +10 bends forward to 6.
        a->AddRotationKey(spine, 0, Vector3{-4, 0, 0}).AddRotationKey(spine, 0.4f, Vector3{-4 + lean, 0, 0}).AddRotationKey(spine, 1.4f, Vector3{-4, 0, 0});
        for (const char* s : {"L", "R"}) {
            const float side = s[0] == 'L' ? 1.0f : -1.0f;
            // Arms and spine start and end on the values of sit(), repeated here as numbers. If
            // the seated pose changes, these must follow, or the figure jerks on its way back to
            // SittingOnChair.
            a->AddRotationKey(arm(s), 0, Vector3{-28, 0, 6 * side}).AddRotationKey(arm(s), 0.4f, Vector3{arms.x, 0, arms.z * side})
                .AddRotationKey(arm(s), 1.4f, Vector3{-28, 0, 6 * side});
        }
        return a;
    };
    // Final poses: standing, turned to show the tattooed side, one arm lifted clear of the body.
    auto pose = [&](const std::string& name, float turn, Vector3 armR, Vector3 armL) {
        auto a = clip(name, 1, false);
        place(*a, 0, {}, 0);
        stand(*a, 0);
        // The turn takes one second and the clip doesn't loop. Yaw -90 brings the left side (+x)
        // round to +z, where the front was.
        place(*a, 1, {}, turn);
        stand(*a, 1);
        // stand() has already keyed the arms and head at 1 s; the pose needs these later keys to
        // count, so they come after it.
        a->AddRotationKey(arm("R"), 1, armR).AddRotationKey(arm("L"), 1, armL);
        // The head turns back by 0.4 of the yaw: for -90 it gets +36 and ends at -54.
        // figure::FinalPoseHeadTurn computes the same share from the same constant.
        a->AddRotationKey(head, 1, Vector3{-4, -turn * figure::kFinalPoseHeadFollow, 0});
        return a;
    };
    c->AddState("WaitingAtDoor", waiting);
    c->AddState("Idle", idle);
    c->AddState("WalkToTable", walkToTable);
    c->AddState("WalkToSelectionTattooArea", walkToArea);
    c->AddState("SitDown", sitDown);
    c->AddState("SittingOnChair", sitting);
    c->AddState("StandUp", standUp);
    c->AddState("IdleEmotion", emotion("IdleEmotion", {0, 14, 0}, {-28, 0, 6}, 0));
    c->AddState("GoodEmotion", emotion("GoodEmotion", {-14, 0, 0}, {-70, 0, 35}, -6));
    c->AddState("BadEmotion", emotion("BadEmotion", {8, 22, 0}, {-10, 0, 4}, 10));
    c->AddState("DefaultFinalPose", pose("DefaultFinalPose", 0, {0, 0, -18}, {0, 0, 18}));
    // figure::FinalPoseTurn reports the model's yaw in the final poses, so a yaw changed here must
    // be matched there.
    c->AddState("ShowLeftSide", pose("ShowLeftSide", -90, {0, 0, -6}, {0, 0, 28}));
    c->AddState("ShowRightSide", pose("ShowRightSide", 90, {0, 0, -28}, {0, 0, 6}));
    c->AddState("ShowFrontSide", pose("ShowFrontSide", 0, {0, 0, -30}, {0, 0, 30}));
    c->AddState("ShowPartRightSide", pose("ShowPartRightSide", 45, {0, 0, -24}, {0, 0, 6}));
    c->defaultState = "WaitingAtDoor";
    for (const char* t : {"WalkToTable", "WalkToSelectionTattooArea", "SitDown", "SittingOnChair", "StandUp", "DefaultFinalPose",
                          "ShowLeftSide", "ShowRightSide", "ShowFrontSide", "ShowPartRightSide", "IdleEmotion", "GoodEmotion", "BadEmotion"}) {
        // Trigger and state share a name, so setting the trigger plays that state from wherever
        // the animator is, over a 0.2 s blend. Self-transitions let a repeated trigger restart the
        // clip. WaitingAtDoor and Idle have no trigger: they are entered as the default state and
        // at the end of other clips.
        c->AddTrigger(t);
        c->AddAnyStateTransition(t, 0.2f).If(t).canTransitionToSelf = true;
    }
    // One-shot moves settle into the pose they lead to.
    c->AddTransition("WalkToTable", "Idle").ExitTime(1);
    c->AddTransition("WalkToSelectionTattooArea", "Idle").ExitTime(1);
    c->AddTransition("SitDown", "SittingOnChair").ExitTime(1);
    // Leaves when the clip has played once. The final poses have no such exit and stay until
    // another trigger comes.
    for (const char* e : {"IdleEmotion", "GoodEmotion", "BadEmotion"}) c->AddTransition(e, "SittingOnChair").ExitTime(1);
    c->AddTransition("StandUp", "Idle").ExitTime(1);
    // Stored once it is complete; from then on the early return above hands it out.
    slot = c;
    return slot;
}

namespace {

// Gives the visitor its own set of materials, which the builders then share out among the parts.
// Those made without a colour, such as skin, eyes and feet, start white.
void SetMaterials(VisitorFigure& fig, bool girl) {
    fig._skinMaterial = Mat(girl ? "Girl_Skin" : "Boy_Skin");
    fig._hairMaterial = Mat(girl ? "Girl_Hair" : "Boy_Hair", Color(0.25f, 0.17f, 0.12f));
    fig._eyesMaterial = Mat("Eyes");
    fig._teethMaterial = Mat("Teeth");
    fig._torsoMaterial = Mat("Torso", girl ? Color(0.86f, 0.28f, 0.42f) : Color(0.35f, 0.24f, 0.16f));
    fig._legsMaterial = Mat("Legs", Color(0.3f, 0.36f, 0.55f));
    fig._feetMaterial = Mat("Feet");
    fig._glassesMaterial = Mat("Glasses", Color(0.1f, 0.1f, 0.12f));
    fig._earringsMaterial = Mat("Earrings", Color(0.95f, 0.8f, 0.3f));
    fig._piercingMaterial = Mat("Piercing", Color(0.8f, 0.8f, 0.85f));
    // Colours to choose from. The first of each list is what the glasses and the earrings start
    // with.
    fig._glassesColor = {Color(0.1f, 0.1f, 0.12f), Color(0.55f, 0.3f, 0.15f), Color(0.85f, 0.2f, 0.25f), Color(0.2f, 0.45f, 0.85f),
                         Color(0.95f, 0.8f, 0.3f),  Color(0.9f, 0.9f, 0.92f),  Color(0.6f, 0.3f, 0.75f)};
    fig._accessoryColor = {Color(0.95f, 0.8f, 0.3f), Color(0.85f, 0.85f, 0.9f), Color(0.85f, 0.2f, 0.3f)};
}

// The stand-in figure of primitive shapes, for a content folder without the generated meshes.
void BuildStandIn(GameObject& root, bool girl) {
    // The component must already be on the root with its materials set, as Build does; there is no
    // check for null here.
    auto* fig = root.GetComponent<VisitorFigure>();
    const float s = girl ? 0.94f : 1.0f;  // the girl is a little smaller
    // The animated model is the root's first child.
    GameObject* model = Node("Model", &root, {});
    model->AddComponent<engine::Animator>(VisitorFigure::Controller(girl));
    // The offsets stack up from the floor: for the boy 0.95 + 0.05 + 0.3 + 0.17 + 0.16 puts the
    // head joint at 1.63 m, for the girl at 0.94 of that, about 1.53 m.
    GameObject* hips = Node("Hips", model, {0, 0.95f * s, 0});
    GameObject* spine = Node("Spine", hips, {0, 0.05f * s, 0});
    GameObject* chest = Node("Chest", spine, {0, 0.3f * s, 0});
    GameObject* neck = Node("Neck", chest, {0, 0.17f * s, 0});
    GameObject* head = Node("Head", neck, {0, 0.16f * s, 0});
    Part("Neck_Skin", neck, Limb(0.045f * s, 0.14f * s), fig->_skinMaterial, {0, 0.04f * s, 0});
    Part("Head_Skin", head, Ball(0.115f * s), fig->_skinMaterial);
    // The figure faces +z with its left at +x, so a negative x is the right eye. Lenses and
    // earrings follow the same rule.
    for (float x : {-0.04f, 0.04f}) Part(x < 0 ? "Eye_R" : "Eye_L", head, Ball(0.018f * s), fig->_eyesMaterial, {x * s, 0.02f * s, 0.1f * s});
    Part("Teeth", head, Mesh::Box({0.05f * s, 0.012f * s, 0.01f * s}), fig->_teethMaterial, {0, -0.045f * s, 0.105f * s});

    // Torso variants: entry 0 is the one worn.
    const float torsoW = girl ? 0.3f : 0.36f;
    fig->_torsoType.push_back(Part("Torso_0", spine, Mesh::Box({torsoW * s, 0.46f * s, 0.2f * s}), fig->_torsoMaterial, {0, 0.2f * s, 0}));
    fig->_torsoType.push_back(Part("Torso_1", spine, Mesh::Box({(torsoW + 0.04f) * s, 0.5f * s, 0.24f * s}), fig->_torsoMaterial, {0, 0.2f * s, 0}));
    // All variants start hidden, here and below. Their position in the list is what identifies
    // them.
    for (size_t i = 0; i < fig->_torsoType.size(); ++i) fig->_torsoType[i]->SetActive(false);

    // Arms (skin).
    for (int side : {1, -1}) {
        const std::string tag = side > 0 ? "L" : "R";
        // The shoulder sits 4 cm outside the torso box: 0.36 / 2 + 0.04 = 0.22 m from the middle
        // for the boy, (0.15 + 0.04) * 0.94 = 0.179 m for the girl.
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
    // Left thigh 0, left shin 1, right thigh 2, right shin 3. The pieces below rely on this order:
    // leg i uses 2i for its thigh and 2i + 1 for its shin.
    std::vector<engine::Transform*> legBones{thighs[0]->transform(), shins[0]->transform(), thighs[1]->transform(), shins[1]->transform()};
    for (int v = 0; v < 3; ++v) {
        GameObject* legs = Node(legNames[v], hips, {});
        const float upper = v == 0 ? 0.06f : 0.068f, lower = v == 0 ? 0.05f : 0.056f;
        // True for both of the girl's clothed variants and for the boy's long shorts. The boy's
        // shorts are the one variant whose shins go into `bare`; variant 0 keeps everything in
        // `cloth`, which then gets the skin material.
        const bool coveredShin = v != 0 && (girl || v == 2);
        std::vector<Piece> cloth, bare;
        for (int i = 0; i < 2; ++i) {
            const float x = thighs[i]->transform()->localPosition().x;
            // Offsets are taken from the hips, where the variant's node sits. The shin piece at
            // -0.65 is the knee's -0.44 plus the same -0.21 as the thigh piece.
            cloth.push_back({Limb(upper * s, 0.46f * s), {x, -0.21f * s, 0}, i * 2});
            (coveredShin || v == 0 ? cloth : bare).push_back({Limb(lower * s, 0.44f * s), {x, -0.65f * s, 0}, i * 2 + 1});
        }
        Skin(legs, legNames[v], cloth, legBones, v == 0 ? fig->_skinMaterial : fig->_legsMaterial);
        // A child of the variant, so the shins are shown and hidden along with the shorts.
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
    // Feet reuse the leg bones; there are no foot bones, so a foot keeps its angle to the shin.
    Skin(feet, "Feet", footPieces, legBones, fig->_feetMaterial);
    feet->SetActive(false);
    fig->_feet = feet;

    // Hair variants. The girl: long, bob, ponytail, bun (the last is never reached by the dressing's
    // stepping). The boy: short, crew cut, quiff, curly, spiky, and two mohawks (6 and 7).
    // The variant's own object carries the main piece's renderer (a mohawk material goes there).
    auto hair = [&](const std::string& name, std::vector<std::pair<std::shared_ptr<Mesh>, Vector3>> pieces) {
        // The first piece is the variant's own object, so at least one piece is required.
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
            // Style 0 has round lenses and the rest are boxes: style 2 is lower (0.03 instead of
            // 0.04) and style 3 wider (0.06 instead of 0.055). Object names count from 1, the list
            // from 0.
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
    // In the head's space and the boy's size, scaled when used. The order is that of the list:
    // nose, eyebrow, lip.
    const Vector3 piercingAt[3] = {{0.012f, -0.01f, 0.118f}, {0.05f, 0.055f, 0.105f}, {0.015f, -0.05f, 0.11f}};
    for (int p = 0; p < 3; ++p) {
        GameObject* pierce = Node("Piercing_" + std::to_string(p + 1), head, {});
        Part("Stud", pierce, Ball(0.008f * s), fig->_piercingMaterial, piercingAt[p] * s);
        pierce->SetActive(false);
        fig->_piercingType.push_back(pierce);
    }
    // Needs the finished bone tree, because it looks the bones up by path.
    AddAttachments(*fig, model, girl);
}

// A renderer of a generated part on `parent` (rigid), or null when the part is missing.
GameObject* Rigid(const std::string& objectName, GameObject* parent, const VisitorFigure::Meshes& meshes, const std::string& part,
                  std::shared_ptr<Material> mat) {
    // The vertices are already in the bone's rest space, so the node sits at the bone without an
    // offset. On null nothing has been created, which leaves it to the caller to do without or put
    // an empty node there.
    auto it = meshes.find(part);
    if (it == meshes.end()) return nullptr;
    GameObject* g = Node(objectName, parent, {});
    g->AddComponent<engine::MeshFilter>(it->second);
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return g;
}

// A skinned renderer of a generated part on `g`, following the figure's bones.
bool Skinned(GameObject* g, const VisitorFigure::Meshes& meshes, const std::string& part, const std::vector<engine::Transform*>& bones,
             std::shared_ptr<Material> mat) {
    // `bones` must be in skeleton order, since the mesh's weights name bones by skeleton index.
    // When the part is missing, `g` is left as it was.
    auto it = meshes.find(part);
    if (it == meshes.end()) return false;
    auto* r = g->AddComponent<engine::SkinnedMeshRenderer>();
    r->sharedMesh = it->second;
    for (auto* b : bones) r->bones.push_back(b);
    r->SetSharedMaterial(std::move(mat));
    r->BindToCurrentPose();
    return true;
}

void BuildFromMeshes(GameObject& root, bool girl, const VisitorFigure::Meshes& meshes) {
    auto* fig = root.GetComponent<VisitorFigure>();
    const auto& sk = Skeleton(girl);
    // The animated model is the root's first child; the bones keep the skeleton's names.
    GameObject* model = Node("Model", &root, {});
    model->AddComponent<engine::Animator>(VisitorFigure::Controller(girl));
    std::vector<GameObject*> bone(figure::BoneCount, nullptr);
    std::vector<engine::Transform*> bones;
    // Works in one pass because parents come before their children in the skeleton; otherwise
    // bone[p] would still be null.
    for (int i = 0; i < figure::BoneCount; ++i) {
        const int p = sk[i].parent;
        // Skeleton positions are in figure space, while a node needs its offset from the parent. A
        // plain difference is enough because no bone is rotated at rest.
        const figure::V3 local = p < 0 ? sk[i].position : sk[i].position - sk[p].position;
        bone[i] = Node(sk[i].name, p < 0 ? model : bone[p], ToV(local));
        bones.push_back(bone[i]->transform());
    }
    // Skinned parts live at the model's origin: their vertices are in figure space.
    auto skinnedPart = [&](const std::string& name, GameObject* parent, const std::string& part, std::shared_ptr<Material> mat) {
        GameObject* g = Node(name, parent, {});
        // The result is ignored: a missing part leaves an empty object, so the variant lists keep
        // their length and numbering.
        Skinned(g, meshes, part, bones, std::move(mat));
        return g;
    };
    skinnedPart("Body", model, "Body", fig->_skinMaterial);
    // A soft contact shadow on the floor under the feet.
    static auto blob = [] {
        // Painted once and shared by all visitors built from meshes.
        auto t = std::make_shared<engine::Texture2D>(64, 64, "Visitor_Shadow");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Pixel centres are mapped to about -0.98..0.98, with 0 at the middle of the
                // texture.
                const float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
                const float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // A smooth falloff from 0.6 opacity at the centre to nothing at the rim: halfway
                // out, a = 0.5 gives 0.5 * 0.6 = 0.3.
                t->SetPixel(x, y, Color(0, 0, 0, a * a * (3 - 2 * a) * 0.6f));
            }
        return t;
    }();
    // Raised 6 mm so that it doesn't coincide with the floor, and hung on the model so that it
    // goes along when a clip moves the visitor.
    GameObject* shadow = Node("Shadow", model, {0, 0.006f, 0.02f});
    shadow->transform()->SetLocalEulerAngles({90, 0, 0});
    shadow->transform()->SetLocalScale({0.6f, 0.45f, 1});
    shadow->AddComponent<engine::SpriteRenderer>()->sprite =
        std::make_shared<engine::Sprite>(blob, engine::Rect(0, 0, 64, 64), engine::Vector2(0.5f, 0.5f), 64.0f, "Visitor_Shadow");
    GameObject* head = bone[figure::Head];
    // Rigid parts need no placeholder: these are not variants chosen by index, so a missing one is
    // simply not drawn.
    Rigid("Head_Skin", head, meshes, "Head", fig->_skinMaterial);
    Rigid("Hand_Skin_L", bone[figure::Hand_L], meshes, "Hand_L", fig->_skinMaterial);
    Rigid("Hand_Skin_R", bone[figure::Hand_R], meshes, "Hand_R", fig->_skinMaterial);
    Rigid("Eye_L", head, meshes, "Eye_L", fig->_eyesMaterial);
    Rigid("Eye_R", head, meshes, "Eye_R", fig->_eyesMaterial);
    Rigid("Brows", head, meshes, "Brows", fig->_hairMaterial);
    Rigid("Lips", head, meshes, "Lips", fig->_skinMaterial);
    Rigid("Teeth", head, meshes, "Teeth", fig->_teethMaterial);

    // Torso variants: entry 0 is the one worn.
    for (const char* part : {girl ? "Torso_Top" : "Torso_Belt", "Torso_Shirt"}) {
        // Entry 0 differs between the figures, Torso_Top for the girl and Torso_Belt for the boy;
        // entry 1 is the shirt for both.
        GameObject* t = skinnedPart(part, model, part, fig->_torsoMaterial);
        t->SetActive(false);
        fig->_torsoType.push_back(t);
    }
    // Leg variants: bare (the dressing gives it the skin material), shorts, and the girl's trousers or
    // the boy's long shorts; bare shins under the boy's shorts, denim pants under the girl's bare legs.
    auto denim = Mat("Denim_Pants", Color(0.22f, 0.33f, 0.55f));
    const char* legParts[3] = {"Legs_Bare", "Legs_Shorts", girl ? "Legs_Trousers" : "Legs_LongShorts"};
    for (int v = 0; v < 3; ++v) {
        // The underlayers added next are children of the variant, so switching it switches them
        // too.
        GameObject* legs = skinnedPart(legParts[v], model, legParts[v], v == 0 ? fig->_skinMaterial : fig->_legsMaterial);
        if (v == 0 && girl) skinnedPart("Pants", legs, "Legs_Bare_Pants", denim);
        if (v > 0 && !girl) skinnedPart("Shins", legs, "Legs_Shins", fig->_skinMaterial);
        // The girl's shorts are worn over the whole bare-leg mesh, the same one variant 0 draws,
        // here without the denim.
        if (v == 1 && girl) skinnedPart("Shins", legs, "Legs_Bare", fig->_skinMaterial);
        legs->SetActive(false);
        fig->_legsType.push_back(legs);
    }
    GameObject* feet = skinnedPart("Feet", model, "Feet", fig->_feetMaterial);
    feet->SetActive(false);
    fig->_feet = feet;

    // Hair variants. The girl: long, bob, ponytail, bun (the last is never reached by the dressing's
    // stepping). The boy: short, crew cut, quiff, curly, spiky, and two mohawks (6 and 7).
    const std::vector<std::string> hair = girl ? std::vector<std::string>{"Hair_Long", "Hair_Bob", "Hair_Ponytail", "Hair_Bun"}
                                               : std::vector<std::string>{"Hair_Short", "Hair_Crew", "Hair_Quiff", "Hair_Curly",
                                                                          "Hair_Spiky", "Hair_Mohawk", "Hair_Mohawk_High"};
    auto variant = [&](const std::string& part, std::shared_ptr<Material> mat, std::vector<engine::Ref<GameObject>>& list) {
        GameObject* g = Rigid(part, head, meshes, part, std::move(mat));
        // An empty object takes the place of a missing part; without it every later variant would
        // move up and be chosen under the wrong number.
        if (!g) g = Node(part, head, {});
        g->SetActive(false);
        list.push_back(g);
    };
    for (const auto& h : hair) variant(h, fig->_hairMaterial, fig->_hairType);
    for (const char* g : {"Glasses_Round", "Glasses_Square", "Glasses_Sun", "Glasses_Aviator"}) variant(g, fig->_glassesMaterial, fig->_glassesType);
    for (const char* e : {"Earrings_Studs", "Earrings_Hoops", "Earrings_Drops"}) variant(e, fig->_earringsMaterial, fig->_earringsType);
    for (const char* p : {"Piercing_Nose", "Piercing_Brow", "Piercing_Lip"}) variant(p, fig->_piercingMaterial, fig->_piercingType);
    AddAttachments(*fig, model, girl);
}

}  // namespace

// Expects a root without this component, since it adds one. The root is filled in place, with
// "Model" as the first child added.
void VisitorFigure::Build(GameObject& root, bool girl) {
    auto* fig = root.AddComponent<VisitorFigure>();
    SetMaterials(*fig, girl);
    const Meshes& meshes = MeshesOf(girl);
    // "Body" alone decides. If some other part is missing, the generated figure is still used,
    // without that part.
    if (meshes.count("Body")) BuildFromMeshes(root, girl, meshes);
    else BuildStandIn(root, girl);
}
