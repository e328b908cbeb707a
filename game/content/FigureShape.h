#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The visitor's body as smooth-blended signed distance fields, in the figure's own space (metres,
// standing at the origin, facing +z, +x the visitor's left, rest pose). The content generator
// meshes each part once into a mesh file; the game reads those files, and the area framing and its
// check measure the same surface. Kept free of the engine so the generator can build it alone.
namespace figure {

struct V3 {
    float x = 0, y = 0, z = 0;
    V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(float k) const { return {x * k, y * k, z * k}; }
};
float Dot(V3 a, V3 b);
float Length(V3 a);
V3 Normalized(V3 a);

// The skeleton, in the order of the bone indices of the mesh files. Rest rotations are identity.
enum Bone : int { Hips, Spine, Chest, Neck, Head, Arm_L, Forearm_L, Hand_L, Arm_R, Forearm_R, Hand_R, Thigh_L, Shin_L, Thigh_R, Shin_R, BoneCount };
struct BoneRest {
    const char* name;
    int parent;      // -1 for the hips (under the model)
    V3 position;     // in figure space
};
const std::array<BoneRest, BoneCount>& Skeleton(bool girl);

// One meshed part: skinned parts carry bone weights (vertices in figure space); rigid parts move
// with one bone (vertices in that bone's rest space).
struct Part {
    std::string name;
    int bone = -1;   // -1: skinned
    V3 min, max;     // box meshed
    float cell = 0.01f;
    std::function<float(V3)> sdf;
    std::function<std::array<float, 2>(V3)> uv;
    // How far the thinned mesh may stray from the surface (0: every cell keeps its vertex).
    float tolerance = 0.0f;
    // The coarser level's tolerance (0: no coarser level).
    float coarseTolerance = 0.0f;
};
std::vector<Part> Parts(bool girl);

// The bare skin of the whole figure (what a tattoo sits on).
float SkinDistance(bool girl, V3 p);
// Where the skin is met walking from `from` along `dir` (normalised), within `maxDistance`.
std::optional<V3> CastToSkin(bool girl, V3 from, V3 dir, float maxDistance);
V3 SkinNormal(bool girl, V3 p);
// The same, limited to some body parts: `SkinPartsAt` names the parts whose own skin lies within
// `reach` of `p` beyond the nearest part's, so that a patch laid round p stays on them and does not spill onto a hand or an
// arm hanging close beside it.
unsigned SkinPartsAt(bool girl, V3 p, float reach);
// The reach a painted skin patch takes its parts with.
inline constexpr float kPatchPartReach = 0.015f;
float SkinDistance(bool girl, V3 p, unsigned parts);
V3 SkinNormal(bool girl, V3 p, unsigned parts);
std::optional<V3> CastToSkin(bool girl, V3 from, V3 dir, float maxDistance, unsigned parts);
// The point of those parts' skin nearest to `p`.
V3 NearestSkin(bool girl, V3 p, unsigned parts);
// The skin with the head turned by `headYawDegrees` about its joint (as a final pose turns it):
// skin close under the jaw is covered by the head once the head turns.
float PosedSkinDistance(bool girl, V3 p, float headYawDegrees);
std::optional<V3> CastToPosedSkin(bool girl, V3 from, V3 dir, float maxDistance, float headYawDegrees);

struct MeshData {
    std::vector<float> positions, normals, uvs;  // 3, 3, 2 per vertex
    std::vector<uint8_t> bones;                  // 4 per vertex (skinned only)
    std::vector<float> weights;                  // 4 per vertex (skinned only)
    std::vector<uint32_t> indices;
    // A coarser level of detail over the same vertices (empty: none), for live frames where the
    // part is small on screen, and how far its surface strays from the part's field at most (metres).
    std::vector<uint32_t> coarseIndices;
    float coarseError = 0;
    size_t vertexCount() const { return positions.size() / 3; }
};
// The bones (skeleton indices) and weights the skinned body gives the skin at figure-space point `p`.
struct SkinWeight {
    std::array<int, 4> bone{};
    std::array<float, 4> weight{};
};
SkinWeight SkinWeights(bool girl, V3 p);
// Meshes the part (surface nets, vertices pulled onto the surface, normals from the field).
MeshData MeshPart(const Part& part, bool girl);

// The mesh file: "TSMESH01", counts, then the arrays; then, when the mesh has a coarser level,
// "COARSE01", its index count, its error and its indices. Read returns nullopt and says why.
bool WriteMeshFile(const std::filesystem::path& file, const MeshData& mesh);
std::optional<MeshData> ReadMeshFile(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace figure

namespace figure {

// A body area on the rest figure: the skin point nearest the area's place, the skin's outward
// normal there, and the area's right (as seen facing it) and up directions on the skin.
struct AreaFrame {
    V3 centre, normal, u, v;
};
AreaFrame FrameArea(bool girl, V3 at);
V3 Cross(V3 a, V3 b);
// The unit vector a side name points along (front +z, back -z, left +x, right -x).
V3 SideVector(const std::string& side);
// Turns a figure-space point about the vertical axis by `yawDegrees` (as the model's own yaw does).
V3 Turn(V3 p, float yawDegrees);
// The model's yaw in the final pose of `area` (0 when the pose keeps the visitor facing front).
float FinalPoseTurn(bool girl, int area);
// In a final pose the head follows the body's turn back by this share, towards the camera.
inline constexpr float kFinalPoseHeadFollow = 0.4f;
inline float FinalPoseHeadTurn(bool girl, int area) { return -FinalPoseTurn(girl, area) * kFinalPoseHeadFollow; }

// The area-selection camera: its base forward comes from its position (it looks at the figure
// along the axis its offset is largest on), then tilt and pan turn it, in degrees.
inline constexpr float kSelectionFieldOfView = 40.0f;
inline constexpr float kScreenAspect = 9.0f / 16.0f;
V3 BaseForward(V3 cameraPosition);
V3 ViewDirection(V3 baseForward, float tilt, float pan);
// The distance at which an area of w x h fills about half the frame, and never under `atLeast`.
float FramingDistance(float atLeast, float w, float h);
// Where `p` lands on the screen (x, y in -1..1 inside the frame), or nullopt behind the camera.
std::optional<std::array<float, 2>> ProjectToScreen(V3 cameraPosition, float tilt, float pan, V3 p);

}  // namespace figure
