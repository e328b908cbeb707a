/*
 * Models visitors, clothes, hair and accessories as signed distance fields, negative inside and
 * positive outside, and turns them into triangle meshes. MakeBuild lays out bones and primitive
 * shapes per visitor kind; Build::Field blends them, and the skin queries, ray casts and Parts
 * read the same shared Build, so meshes and queries follow one shape. Parts describes each mesh by
 * a field, a box and a cell size, MeshPart samples and thins it, and the file functions store and
 * check the result. Public functions work in metres of the finished figure: for the girl, points
 * are divided by her scale on the way in and distances multiplied by it on the way out. The
 * functions at the end place and project the cameras that look at a skin area.
 */
#include "game/content/FigureShape.h"

#include "game/content/MeshSimplify.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

namespace figure {

float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(V3 a) { return std::sqrt(Dot(a, a)); }
// A vector too short to have a direction gives straight up, which avoids a division by zero and
// keeps the result at unit length.
V3 Normalized(V3 a) {
    const float l = Length(a);
    return l > 1e-9f ? a * (1.0f / l) : V3{0, 1, 0};
}

namespace {

constexpr float kPi = 3.14159265358979f;
// The girl is the same build scaled down, with her own proportions.
constexpr float kGirlScale = 0.94f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Polynomial smooth minimum and maximum: blends two fields over a band of width k.
float SMin(float a, float b, float k) {
    // A band of zero width means a hard edge; without this line the next one would divide by zero.
    if (k <= 0) return std::min(a, b);
    // Beyond the band, when the fields differ by k or more, h is 0 or 1 and the plain minimum
    // comes out. Where they are equal the surface swells most, by k / 4: a = b = 0.1 with k = 0.04
    // gives 0.09.
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Mix(b, a, h) - k * h * (1 - h);
}
// The maximum is the negated minimum of the negated fields. It cuts one shape by another, where
// SMin joins them.
float SMax(float a, float b, float k) { return -SMin(-a, -b, k); }

float Ellipsoid(V3 p, V3 c, V3 r) {
    const V3 q = p - c;
    const float k0 = Length({q.x / r.x, q.y / r.y, q.z / r.z});
    const float k1 = Length({q.x / (r.x * r.x), q.y / (r.y * r.y), q.z / (r.z * r.z)});
    // At the very centre both lengths are 0, so the depth is given directly as the smallest
    // radius.
    return k1 > 1e-9f ? k0 * (k0 - 1) / k1 : -std::min({r.x, r.y, r.z});
}

// A cone with round ends: radius ra at a, rb at b.
float RoundCone(V3 p, V3 a, V3 b, float ra, float rb) {
    const V3 ba = b - a, pa = p - a;
    const float l2 = Dot(ba, ba);
    // Projects the point onto the axis and clamps it to the two ends. When a and b coincide t
    // stays 0, and the shape is a ball of radius ra.
    const float t = l2 > 0 ? Clamp01(Dot(pa, ba) / l2) : 0;
    return Length(pa - ba * t) - Mix(ra, rb, t);
}
float Capsule(V3 p, V3 a, V3 b, float r) { return RoundCone(p, a, b, r, r); }

// `half` leaves out the rounding: the outer half size is half + r. The hand's palm, with 0.004 and
// 0.0095, is therefore 0.027 thick in all.
float RoundBox(V3 p, V3 c, V3 half, float r) {
    const V3 q{std::abs(p.x - c.x) - half.x, std::abs(p.y - c.y) - half.y, std::abs(p.z - c.z) - half.z};
    const V3 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    return Length(o) + std::min(std::max({q.x, q.y, q.z}), 0.0f) - r;
}

// A ring of radius R around the axis `axis` (0 x, 1 y, 2 z) through c, tube radius r.
float Torus(V3 p, V3 c, int axis, float R, float r) {
    const V3 q = p - c;
    float a, b, along;
    if (axis == 0) a = q.y, b = q.z, along = q.x;
    else if (axis == 1) a = q.x, b = q.z, along = q.y;
    else a = q.x, b = q.y, along = q.z;
    // First the distance to the ring's circle within its plane, then, combined with the offset
    // along the axis, the distance to the tube around that circle.
    const float ring = std::sqrt(a * a + b * b) - R;
    return std::sqrt(ring * ring + along * along) - r;
}

V3 Mirror(V3 p) { return {-p.x, p.y, p.z}; }

// One bit per body region, so that a mask selects a set of them. SkinPartsAt shifts a bit from
// PELVIS up to just before EYE_SOCKET, so the solid regions must stay consecutive and below
// EYE_SOCKET.
enum Group : unsigned {
    PELVIS = 1, TORSO = 2, BREAST = 4, NECK = 8, UPPERARM = 16, FOREARM = 32, HAND = 64, THIGH = 128, SHIN = 256,
    FOOT = 512, HEAD = 1024, EYE_SOCKET = 2048,
};
constexpr unsigned kSkin = PELVIS | TORSO | BREAST | NECK | UPPERARM | FOREARM | HAND | THIGH | SHIN | FOOT | HEAD | EYE_SOCKET;

// One primitive of the body. Its place in the list matters, since each is blended into the sum of
// the ones before it. `bone` tells SkinWeights which bone the shape pulls on, and a box keeps its
// rounding radius in `ra`.
struct Prim {
    enum Kind { Ellip, Cone, Box } kind;
    V3 a, b;        // ellipsoid: centre, radii; cone: ends; box: centre, half size
    float ra = 0, rb = 0;
    int bone;
    unsigned group;
    float blend;    // smoothing with what came before
    float Eval(V3 p) const {
        switch (kind) {
            case Ellip: return Ellipsoid(p, a, b);
            case Cone: return RoundCone(p, a, b, ra, rb);
            default: return RoundBox(p, a, b, ra);
        }
    }
};

// The build of one visitor kind in unscaled units (the girl's figure is scaled by kGirlScale).
struct Build {
    std::array<BoneRest, BoneCount> bones;
    std::vector<Prim> prims;
    V3 eye[2];        // eye centres (left, right)
    float eyeRadius;
    V3 headCentre;

    // Distance to the blended union of the groups in `mask`. If no primitive belongs to them the
    // result is 1e9, far outside everything.
    float Field(V3 p, unsigned mask) const {
        float d = 1e9f;
        bool any = false;
        for (const Prim& q : prims) {
            // Sockets are holes, not solids, so they are left out here and subtracted below.
            if (!(q.group & mask) || q.group == EYE_SOCKET) continue;
            const float v = q.Eval(p);
            d = any ? SMin(d, v, q.blend) : v;
            any = true;
        }
        // Carving comes after all solids are joined; done earlier, a later head shape could fill
        // the hole again. A mask with HEAD but without EYE_SOCKET gives a head with closed
        // sockets.
        if (mask & EYE_SOCKET)
            for (const Prim& q : prims)
                if (q.group == EYE_SOCKET) d = SMax(d, -q.Eval(p), 0.006f);
        return d;
    }
};

// Lays out the left side at positive x and mirrors it for the right. Lengths are unscaled, so the
// girl's numbers here are larger than her finished size.
Build MakeBuild(bool girl) {
    Build b;
    const float sh = girl ? 0.165f : 0.19f;  // shoulder joint x
    const float hx = girl ? 0.088f : 0.09f;     // hip joint x
    const V3 hips{0, 0.95f, 0}, spine{0, 1.0f, 0}, chest{0, 1.3f, 0}, neck{0, 1.46f, -0.008f}, head{0, 1.6f, 0};
    const V3 shoulder{sh, 1.42f, -0.01f}, elbow{sh + 0.035f, 1.14f, -0.025f}, wrist{sh + 0.062f, 0.885f, 0.0f};
    const V3 thigh{hx, 0.93f, 0}, knee{hx + 0.004f, 0.51f, 0.012f}, ankle{hx + 0.004f, 0.09f, -0.012f};
    // The order must match the bone constants, because the array is indexed with them, as in
    // bones[Head]. Parents come before their children, and the root has parent -1.
    b.bones = {{{"Hips", -1, hips}, {"Spine", Hips, spine}, {"Chest", Spine, chest}, {"Neck", Chest, neck}, {"Head", Neck, head},
                {"Arm_L", Chest, shoulder}, {"Forearm_L", Arm_L, elbow}, {"Hand_L", Forearm_L, wrist},
                {"Arm_R", Chest, Mirror(shoulder)}, {"Forearm_R", Arm_R, Mirror(elbow)}, {"Hand_R", Forearm_R, Mirror(wrist)},
                {"Thigh_L", Hips, thigh}, {"Shin_L", Thigh_L, knee}, {"Thigh_R", Hips, Mirror(thigh)}, {"Shin_R", Thigh_R, Mirror(knee)}}};
    // These three helpers append a primitive, so the order of the calls below is the blending
    // order. k is the width of the blend with the shapes already there.
    auto E = [&](V3 c, V3 r, int bone, unsigned g, float k = 0.035f) { b.prims.push_back({Prim::Ellip, c, r, 0, 0, bone, g, k}); };
    auto C = [&](V3 p, V3 q, float ra, float rb, int bone, unsigned g, float k = 0.035f) { b.prims.push_back({Prim::Cone, p, q, ra, rb, bone, g, k}); };
    auto X = [&](V3 c, V3 half, float r, int bone, unsigned g, float k) { b.prims.push_back({Prim::Box, c, half, r, 0, bone, g, k}); };

    // Trunk.
    if (girl) {
        E({0, 0.95f, -0.005f}, {0.15f, 0.12f, 0.11f}, Hips, PELVIS);
        E({0, 0.93f, -0.055f}, {0.11f, 0.085f, 0.08f}, Hips, PELVIS, 0.05f);  // seat
        E({0, 1.11f, 0}, {0.118f, 0.13f, 0.088f}, Spine, TORSO, 0.06f);
        E({0, 1.29f, -0.005f}, {0.138f, 0.15f, 0.094f}, Chest, TORSO, 0.06f);
        C({-0.12f, 1.41f, -0.012f}, {0.12f, 1.41f, -0.012f}, 0.048f, 0.048f, Chest, TORSO, 0.05f);
        // The cups form a group of their own so that the halter top can be built from them alone.
        for (float s : {1.0f, -1.0f}) E({0.058f * s, 1.275f, 0.062f}, {0.06f, 0.058f, 0.055f}, Chest, BREAST, 0.03f);
        C({0, 1.41f, -0.012f}, {0, 1.61f, 0.0f}, 0.042f, 0.04f, Neck, NECK, 0.04f);
    } else {
        E({0, 0.95f, -0.005f}, {0.155f, 0.115f, 0.108f}, Hips, PELVIS);
        E({0, 0.93f, -0.055f}, {0.11f, 0.085f, 0.08f}, Hips, PELVIS, 0.05f);
        E({0, 1.1f, 0}, {0.14f, 0.14f, 0.1f}, Spine, TORSO, 0.06f);
        E({0, 1.29f, 0}, {0.172f, 0.16f, 0.108f}, Chest, TORSO, 0.06f);
        // The boy's chest shapes count as TORSO; he has no BREAST shapes, and a field of that
        // group alone is 1e9 for him.
        for (float s : {1.0f, -1.0f}) E({0.07f * s, 1.315f, 0.05f}, {0.078f, 0.06f, 0.052f}, Chest, TORSO, 0.04f);
        C({-0.15f, 1.41f, -0.012f}, {0.15f, 1.41f, -0.012f}, 0.06f, 0.06f, Chest, TORSO, 0.05f);
        C({0, 1.41f, -0.012f}, {0, 1.61f, 0.0f}, 0.05f, 0.047f, Neck, NECK, 0.04f);
    }
    // Limbs, both sides.
    const float ua = girl ? 0.041f : 0.05f, ea = girl ? 0.033f : 0.04f, wa = girl ? 0.026f : 0.031f;
    // Radii at thigh, knee and ankle; the line above holds those at shoulder, elbow and wrist.
    // Neighbouring cones share a radius or nearly so, which keeps the joint free of a step.
    const float th = girl ? 0.076f : 0.085f, kn = girl ? 0.05f : 0.053f, an = girl ? 0.031f : 0.036f;
    for (float s : {1.0f, -1.0f}) {
        // Mirrors by the sign of x only. Radii and half sizes are passed without it, since they
        // must stay positive.
        auto M = [s](V3 p) { return V3{p.x * s, p.y, p.z}; };
        const int arm = s > 0 ? Arm_L : Arm_R, fore = s > 0 ? Forearm_L : Forearm_R, hand = s > 0 ? Hand_L : Hand_R;
        const int thi = s > 0 ? Thigh_L : Thigh_R, shi = s > 0 ? Shin_L : Shin_R;
        E(M(shoulder + V3{-0.005f, -0.03f, 0}), {ua + 0.01f, 0.07f, ua + 0.008f}, arm, UPPERARM, 0.04f);
        C(M(shoulder), M(elbow), ua, ea, arm, UPPERARM, 0.03f);
        C(M(elbow), M(wrist), ea, wa, fore, FOREARM, 0.03f);
        E(M(elbow + V3{0.008f, -0.09f, 0.01f}), {ea + 0.002f, 0.085f, ea + 0.004f}, fore, FOREARM, 0.03f);
        // The hand: palm, thumb and four fingers, hanging with the palm towards the thigh.
        const V3 w = wrist;
        C(M(w + V3{0, 0.03f, 0}), M(w + V3{0.0f, -0.02f, 0.006f}), wa, wa * 0.92f, hand, HAND, 0.01f);
        X(M(w + V3{0.002f, -0.048f, 0.012f}), {0.004f, 0.036f, 0.027f}, 0.0095f, hand, HAND, 0.012f);
        E(M(w + V3{-0.003f, -0.04f, 0.036f}), {0.011f, 0.022f, 0.013f}, hand, HAND, 0.01f);
        C(M(w + V3{-0.004f, -0.035f, 0.042f}), M(w + V3{-0.014f, -0.078f, 0.058f}), 0.0095f, 0.0082f, hand, HAND, 0.006f);
        // Position along z, length and radius of the four fingers. The first has the largest z,
        // next to the thumb.
        const float fz[4] = {0.033f, 0.017f, 0.0f, -0.016f}, fl[4] = {0.07f, 0.078f, 0.073f, 0.058f}, fr[4] = {0.0078f, 0.008f, 0.0076f, 0.0068f};
        for (int f = 0; f < 4; ++f) {
            const V3 base = w + V3{0.002f, -0.085f, fz[f] + 0.01f};
            // The middle joint lies at 55 percent of the finger's length: 0.07 * 0.55 = 0.0385
            // below the base for the first finger. The tip goes further inwards than the middle,
            // which bends the finger slightly towards the thigh.
            const V3 mid = base + V3{-0.006f, -fl[f] * 0.55f, 0.004f};
            const V3 tip = base + V3{-0.016f, -fl[f], 0.01f};
            C(M(base), M(mid), fr[f], fr[f] * 0.95f, hand, HAND, 0.006f);
            C(M(mid), M(tip), fr[f] * 0.95f, fr[f] * 0.85f, hand, HAND, 0.004f);
        }
        // Legs and feet.
        C(M(thigh + V3{0.005f, 0.02f, 0}), M(knee), th, kn, thi, THIGH, 0.05f);
        E(M(thigh + V3{0.012f, -0.16f, 0.012f}), {th * 0.95f, 0.16f, th * 0.92f}, thi, THIGH, 0.04f);
        C(M(knee), M(ankle), kn * 0.95f, an, shi, SHIN, 0.03f);
        E(M(knee + V3{0, -0.15f, -0.028f}), {kn * 0.92f, 0.1f, kn * 0.92f}, shi, SHIN, 0.04f);
        // The skeleton has no foot bone, so the foot is tied to the shin and moves with it.
        E(M(V3{ankle.x, 0.042f, 0.045f}), {girl ? 0.037f : 0.043f, 0.036f, girl ? 0.1f : 0.112f}, shi, FOOT, 0.03f);
    }
    // Head: skull, jaw, chin, cheeks, nose and ears; the eye sockets are carved.
    const V3 H{0, girl ? 1.69f : 1.685f, 0};
    // The skull's centre, from which hair, face and jewellery are placed. It is not the Head joint
    // at y = 1.6, about which the head turns.
    b.headCentre = H;
    E(H, {girl ? 0.089f : 0.092f, 0.112f, 0.105f}, Head, HEAD, 0.02f);
    E(H + V3{0, -0.06f, 0.028f}, {girl ? 0.068f : 0.076f, 0.07f, 0.076f}, Head, HEAD, 0.04f);
    E(H + V3{0, -0.1f, 0.072f}, {girl ? 0.026f : 0.031f, 0.026f, 0.026f}, Head, HEAD, 0.03f);
    for (float s : {1.0f, -1.0f}) {
        E(H + V3{0.045f * s, -0.045f, 0.068f}, {0.034f, 0.03f, 0.032f}, Head, HEAD, 0.03f);
        E(H + V3{0.091f * s, -0.01f, -0.002f}, {0.014f, 0.03f, 0.021f}, Head, HEAD, 0.012f);
    }
    C(H + V3{0, 0.0f, 0.1f}, H + V3{0, -0.038f, 0.119f}, 0.01f, girl ? 0.014f : 0.017f, Head, HEAD, 0.012f);
    b.eyeRadius = girl ? 0.0165f : 0.0158f;
    for (int i = 0; i < 2; ++i) {
        const float s = i == 0 ? 1.0f : -1.0f;
        b.eye[i] = H + V3{0.034f * s, 0.0f, 0.083f};
        // The hole's centre sits 6 mm in front of the eye's, which opens the socket to the front.
        // The blend is 0 because Field carves with its own fixed width.
        b.prims.push_back({Prim::Ellip, b.eye[i] + V3{0, 0, 0.006f}, {0.02f, 0.016f, 0.018f}, 0, 0, Head, EYE_SOCKET, 0});
    }
    return b;
}

// Both builds are made on the first call and live until the program ends. Parts relies on that, as
// its fields keep a pointer to a build.
const Build& BuildOf(bool girl) {
    static const Build boy = MakeBuild(false), girlBuild = MakeBuild(true);
    return girl ? girlBuild : boy;
}

float Scale(bool girl) { return girl ? kGirlScale : 1.0f; }

// Field helpers of unscaled parts.
using Field = std::function<float(V3)>;

// The operands are captured by value, so the combined field owns its copies and may outlive the
// caller's variables.
Field Union(Field a, Field b, float k) { return [=](V3 p) { return SMin(a(p), b(p), k); }; }
// Subtracting t moves the zero surface outwards by about t; clothes use this to lie over the skin.
Field Dilate(Field a, float t) { return [=](V3 p) { return a(p) - t; }; }
// Keeps y in [lo, hi].
Field Slab(Field a, float lo, float hi) { return [=](V3 p) { return std::max({a(p), lo - p.y, p.y - hi}); }; }

// u is the angle round the vertical axis: 0.5 at the front (+z), 0.75 at +x, with the seam at the
// back where it jumps between 0 and 1. v grows with height from v0 at c.
std::array<float, 2> Around(V3 p, V3 c, float v0, float vPerMetre) {
    return {std::atan2(p.x - c.x, p.z - c.z) / (2 * kPi) + 0.5f, v0 + (p.y - c.y) * vPerMetre};
}

// Hair: a cap over the skull above the hairline, plus the variant's own shapes.
Field HairCap(const Build& b, float thickness, float frontLine) {
    const V3 H = b.headCentre;
    return [=](V3 p) {
        // `thickness` is added to radii close to the skull's own, so the cap stands off the head
        // by roughly that much.
        const float cap = Ellipsoid(p, H + V3{0, 0.006f, -0.004f}, {0.092f + thickness, 0.113f + thickness, 0.106f + thickness});
        // The hairline runs from the forehead down to the nape.
        const float line = (H.y - 0.085f) + (p.z - H.z + 0.1f) * frontLine - p.y;
        // Keeps the part of the cap above the hairline. With frontLine 0.55 the line lies 0.085
        // below the head's centre at 0.1 behind it, and 0.025 above the centre at 0.1 in front.
        return SMax(cap, line, 0.01f);
    };
}

float Thinning(const std::string& part) {
    static const std::pair<const char*, float> table[] = {
        {"Body", 0.0018f}, {"Legs_", 0.0018f}, {"Torso_", 0.0016f}, {"Feet", 0.0016f}, {"Hair_", 0.0018f}, {"Head", 0.0007f},
        {"Hand_", 0.0009f}, {"Eye_", 0.0005f}, {"Brows", 0.0004f}, {"Lips", 0.0004f}, {"Teeth", 0.0003f}, {"Glasses_", 0.0006f},
        {"Earrings_", 0.0004f}, {"Piercing_", 0.0002f},
    };
    // The first entry whose text begins the name wins. A name that matches none gets 0, and
    // MeshPart then leaves that mesh unthinned.
    for (const auto& [prefix, tolerance] : table)
        if (part.rfind(prefix, 0) == 0) return tolerance;
    return 0.0f;
}

// The coarser level's tolerance against the full one's.
constexpr float kCoarseThinning = 3.0f;

// The prefixes here also need an entry in Thinning: the coarse tolerance is a multiple of the full
// one, so a missing entry would give 0 and no coarse level.
bool CoarseWorthIt(const std::string& part) {
    for (const char* prefix : {"Body", "Legs_", "Torso_", "Feet", "Hair_", "Head", "Hand_", "Glasses_"})
        if (part.rfind(prefix, 0) == 0) return true;
    return false;
}

// How far the triangles' surface strays from the field: sampled at each triangle's centre and
// edge middles (its corners lie on the surface).
float SurfaceError(const Part& part, const std::vector<V3>& points, const std::vector<uint32_t>& indices) {
    // Takes the worst sample, not the mean, so one badly fitting triangle decides the figure kept
    // as the mesh's coarse error.
    float most = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const V3 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
        for (const V3 q : {(a + b + c) * (1.0f / 3), (a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f})
            most = std::max(most, std::abs(part.sdf(q)));
    }
    return most;
}

}  // namespace

// Makes the scaled joints on the first request for a kind and keeps them, so the returned
// reference stays valid. Only positions change: the girl's Head joint at 1.6 becomes 1.504.
const std::array<BoneRest, BoneCount>& Skeleton(bool girl) {
    static std::array<BoneRest, BoneCount> scaled[2];
    static bool ready[2] = {false, false};
    const int i = girl ? 1 : 0;
    if (!ready[i]) {
        scaled[i] = BuildOf(girl).bones;
        for (auto& bone : scaled[i]) bone.position = bone.position * Scale(girl);
        ready[i] = true;
    }
    return scaled[i];
}

// Dividing the point by the scale and multiplying the distance by it gives true metres, because an
// even scaling changes all distances by the same factor.
float SkinDistance(bool girl, V3 p) {
    const float s = Scale(girl);
    return BuildOf(girl).Field(p * (1.0f / s), kSkin) * s;
}

// The skin with the head turned about its joint. The neck stays with the body, so a turn does not
// move the skin below the jaw.
float PosedSkinDistance(bool girl, V3 p, float headYaw) {
    const float s = Scale(girl);
    const Build& b = BuildOf(girl);
    const V3 q = p * (1.0f / s), joint = b.bones[Head].position;
    const float body = b.Field(q, kSkin & ~(HEAD | EYE_SOCKET));
    // Rather than turning the shapes by headYaw, the point is turned back by it, which gives the
    // same distance and leaves the shared build untouched.
    const float head = b.Field(joint + Turn(q - joint, -headYaw), HEAD | EYE_SOCKET);
    return SMin(body, head, 0.02f) * s;
}

// Walks along the ray by the distance to the skin. `dir` must have unit length, or the steps and
// maxDistance would not be metres. Gives nothing once maxDistance is passed or 256 steps are used
// up.
std::optional<V3> CastToPosedSkin(bool girl, V3 from, V3 dir, float maxDistance, float headYaw) {
    float t = 0;
    for (int i = 0; i < 256 && t <= maxDistance; ++i) {
        const float d = PosedSkinDistance(girl, from + dir * t, headYaw);
        if (std::abs(d) < 0.0005f) return from + dir * t;
        // Only 80 percent of the distance is taken, because the blended fields are estimates and a
        // full step could jump through thin skin: 0.1 away moves 0.08. The 0.5 mm minimum keeps
        // slow approaches moving, and a negative distance steps back towards the surface.
        t += std::max(std::abs(d) * 0.8f, 0.0005f) * (d > 0 ? 1.0f : -1.0f);
        // The walk may not go behind the start. A ray that begins inside the body therefore stays
        // at 0 until its steps run out and reports no hit.
        if (t < 0) t = 0;
    }
    return std::nullopt;
}

// The field grows outwards, so its slope points away from the skin. Differences over 1 mm each way
// give the slope; dividing by the 2 mm is left out because normalizing removes the factor.
V3 SkinNormal(bool girl, V3 p) {
    const float e = 0.001f;
    return Normalized({SkinDistance(girl, p + V3{e, 0, 0}) - SkinDistance(girl, p - V3{e, 0, 0}),
                       SkinDistance(girl, p + V3{0, e, 0}) - SkinDistance(girl, p - V3{0, e, 0}),
                       SkinDistance(girl, p + V3{0, 0, e}) - SkinDistance(girl, p - V3{0, 0, e})});
}

std::optional<V3> CastToSkin(bool girl, V3 from, V3 dir, float maxDistance) {
    return CastToSkin(girl, from, dir, maxDistance, kSkin);
}

// Finds the body regions near p, so that later queries can ignore the rest, such as an arm hanging
// beside the hip.
unsigned SkinPartsAt(bool girl, V3 p, float reach) {
    const float s = Scale(girl);
    const V3 q = p * (1.0f / s);
    // Measured from the nearest part's skin: p often lies in the blended crease between two.
    float nearest = 1e9f;
    for (unsigned g = PELVIS; g < EYE_SOCKET; g <<= 1) nearest = std::min(nearest, BuildOf(girl).Field(q, g) * s);
    unsigned parts = 0;
    // The second pass takes the regions within `reach` of the closest one: with the nearest at
    // 0.002 and a reach of 0.02, those under 0.022 count.
    for (unsigned g = PELVIS; g < EYE_SOCKET; g <<= 1)
        if (BuildOf(girl).Field(q, g) * s < nearest + reach) parts |= g;
    // The loop skips the carving bit, so it is added here; without it the eye sockets would be
    // filled in the chosen head.
    if (parts & HEAD) parts |= EYE_SOCKET;
    // With a positive reach the nearest region itself passes the test. With a reach of 0 or less
    // none does, and the whole skin is used instead.
    return parts ? parts : kSkin;
}

// Same measure as above for chosen regions. Bits outside the skin are dropped, and a set with none
// left gives a huge distance.
float SkinDistance(bool girl, V3 p, unsigned parts) {
    const float s = Scale(girl);
    return BuildOf(girl).Field(p * (1.0f / s), parts & kSkin) * s;
}

V3 SkinNormal(bool girl, V3 p, unsigned parts) {
    const float e = 0.001f;
    return Normalized({SkinDistance(girl, p + V3{e, 0, 0}, parts) - SkinDistance(girl, p - V3{e, 0, 0}, parts),
                       SkinDistance(girl, p + V3{0, e, 0}, parts) - SkinDistance(girl, p - V3{0, e, 0}, parts),
                       SkinDistance(girl, p + V3{0, 0, e}, parts) - SkinDistance(girl, p - V3{0, 0, e}, parts)});
}

// The same walk as CastToPosedSkin, but on the unturned figure and only against the given regions,
// so skin outside them does not stop the ray.
std::optional<V3> CastToSkin(bool girl, V3 from, V3 dir, float maxDistance, unsigned parts) {
    float t = 0;
    for (int i = 0; i < 256 && t <= maxDistance; ++i) {
        const float d = SkinDistance(girl, from + dir * t, parts);
        if (std::abs(d) < 0.0005f) return from + dir * t;
        t += std::max(std::abs(d) * 0.8f, 0.0005f) * (d > 0 ? 1.0f : -1.0f);
        if (t < 0) t = 0;
    }
    return std::nullopt;
}

// Slides the point along the normal by the measured distance. One step is not enough because the
// field only approximates the distance; it repeats until 0.2 mm is reached or 24 steps are done,
// and then returns where it stands.
V3 NearestSkin(bool girl, V3 p, unsigned parts) {
    for (int i = 0; i < 24; ++i) {
        const float d = SkinDistance(girl, p, parts);
        if (std::abs(d) < 0.0002f) break;
        p = p - SkinNormal(girl, p, parts) * d;
    }
    return p;
}

// Describes the meshes of one visitor kind without building them. All is laid out in unscaled
// units; the thinning tolerances and then the girl's scale are applied to the whole list at the
// end, so a new part must be added before those loops.
std::vector<Part> Parts(bool girl) {
    const Build& b = BuildOf(girl);
    const Build* bp = &b;
    std::vector<Part> out;
    // Takes the pointer by value. The fields outlive this function, so a reference to a local
    // variable would be left dangling.
    auto field = [bp](unsigned mask) -> Field { return [bp, mask](V3 p) { return bp->Field(p, mask); }; };
    auto bodyUv = [](V3 p) { return Around(p, {0, 1.0f, 0}, 0.45f, 0.12f); };
    // Bone -1 marks a mesh that bends: MeshPart gives its vertices bone weights and leaves the
    // positions in figure space.
    auto skinned = [&](const std::string& name, Field f, V3 lo, V3 hi, float cell, std::function<std::array<float, 2>(V3)> uv) {
        out.push_back({name, -1, lo, hi, cell, std::move(f), std::move(uv)});
    };
    // A rigid part hangs on one bone, and MeshPart stores its vertices relative to that bone's
    // joint. The box must enclose the surface with some room, or the mesh is left open where it
    // meets the box.
    auto rigid = [&](const std::string& name, int bone, Field f, V3 lo, V3 hi, float cell, std::function<std::array<float, 2>(V3)> uv) {
        out.push_back({name, bone, lo, hi, cell, std::move(f), std::move(uv)});
    };
    const V3 H = b.headCentre;
    auto hairUv = [H](V3 p) { return Around(p, H, 0.3f, 3.0f); };

    // The skin: trunk with arms (skinned), head and hands (rigid), bare legs (skinned, a leg variant).
    skinned("Body", field(PELVIS | TORSO | BREAST | NECK | UPPERARM | FOREARM), {-0.34f, 0.8f, -0.17f}, {0.34f, 1.68f, 0.17f}, 0.011f, bodyUv);
    // The face maps onto the skin texture's face layout: the blush on the cheeks.
    // The head's own neck stays a little inside the body's: the body's neck is the skin seen (and
    // tattooed) below the jaw, so a turn of the head never lays the head's neck over that skin.
    const Field headField = [bp](V3 p) { return SMin(bp->Field(p, HEAD | EYE_SOCKET), bp->Field(p, NECK) + 0.005f, 0.03f); };
    rigid("Head", Head, headField, H - V3{0.12f, 0.14f, 0.13f}, H + V3{0.12f, 0.14f, 0.13f}, 0.0048f,
          [H](V3 p) { return std::array<float, 2>{0.25f + p.x * 1.4f, Clamp01(0.82f + (p.y - H.y + 0.04f) * 1.2f)}; });
    for (int s : {0, 1}) {
        const int hand = s == 0 ? Hand_L : Hand_R;
        const V3 w = b.bones[hand].position;
        // The fingers are at most 16 mm thick, so the hand is sampled at 2.8 mm, about four times
        // finer than the trunk's 11 mm.
        rigid(s == 0 ? "Hand_L" : "Hand_R", hand, field(HAND), w - V3{0.055f, 0.17f, 0.06f}, w + V3{0.055f, 0.05f, 0.09f}, 0.0028f,
              [w](V3 p) { return std::array<float, 2>{0.5f + (p.z - w.z) * 2.0f, 0.45f}; });
    }
    const Field legs = field(PELVIS | THIGH | SHIN);
    const V3 legLo{-0.3f, 0.06f, -0.2f}, legHi{0.3f, 1.08f, 0.2f};
    // The skin is cut just above the floor, at 0.07, where the shoes cover it, and at 1.05, inside
    // the height that the Body mesh also spans.
    skinned("Legs_Bare", Slab(legs, 0.07f, 1.05f), legLo, legHi, 0.011f, bodyUv);
    // Clothes lie over the skin.
    auto shorts = [&](float hem) { return Slab(Dilate(field(PELVIS | THIGH), 0.011f), hem, girl ? 1.0f : 0.985f); };
    // v depends on height alone, from v0 on the floor to v1 at one metre and above. With 0.02 and
    // 0.46, a point at y = 0.5 gets 0.24.
    auto clothUv = [](float v0, float v1) {
        return [v0, v1](V3 p) { return Around(p, {0, 0.5f, 0}, v0 + (v1 - v0) * Clamp01(p.y / 1.0f), 0.0f); };
    };
    // The number given to `shorts` is the hem's height, so a smaller one makes longer legs.
    if (girl) {
        skinned("Legs_Bare_Pants", shorts(0.84f), legLo, legHi, 0.01f, clothUv(0.2f, 0.8f));
        skinned("Legs_Shorts", shorts(0.74f), legLo, legHi, 0.01f, clothUv(0.0f, 1.0f));
        // The outfit texture has the trousers in its lower half.
        skinned("Legs_Trousers", Slab(Dilate(legs, 0.01f), 0.1f, 1.0f), legLo, legHi, 0.01f, clothUv(0.02f, 0.46f));
    } else {
        skinned("Legs_Shorts", shorts(0.8f), legLo, legHi, 0.01f, clothUv(0.0f, 1.0f));
        skinned("Legs_LongShorts", shorts(0.76f), legLo, legHi, 0.01f, clothUv(0.0f, 1.0f));
        skinned("Legs_Shins", Slab(legs, 0.07f, 0.84f), legLo, legHi, 0.011f, bodyUv);
    }
    // Tops: the girl's halter top over the chest (her back stays bare), the boy's belt; the second
    // torso variant is a loose shirt.
    if (girl) {
        Field cups = Dilate(field(BREAST), 0.007f);
        // The band under the cups follows the ribs, so it never stands off the body at the sides.
        Field ribs = Dilate(field(TORSO | BREAST), 0.006f);
        // The ribs' shell is cut to a strip 24 mm high around y = 1.215.
        Field band = [ribs](V3 p) { return std::max(ribs(p), std::abs(p.y - 1.215f) - 0.012f); };
        // Keeps only what lies in front of z = 0.01, which removes the part of the band that would
        // run round the back.
        Field front = [cups, band](V3 p) { return std::max(SMin(cups(p), band(p), 0.01f), 0.01f - p.z); };
        Field straps = [](V3 p) {
            return std::min(Capsule(p, {0.05f, 1.325f, 0.085f}, {0.03f, 1.47f, -0.035f}, 0.0055f),
                            Capsule(p, {-0.05f, 1.325f, 0.085f}, {-0.03f, 1.47f, -0.035f}, 0.0055f));
        };
        skinned("Torso_Top", Union(front, straps, 0.006f), {-0.2f, 1.1f, -0.1f}, {0.2f, 1.5f, 0.17f}, 0.006f, clothUv(0, 1));
    } else {
        // The belt is the trunk's skin swollen by 9 mm and cut to the 3 cm between 0.955 and
        // 0.985.
        skinned("Torso_Belt", Slab(Dilate(field(PELVIS | TORSO), 0.009f), 0.955f, 0.985f), {-0.25f, 0.9f, -0.17f}, {0.25f, 1.04f, 0.17f}, 0.006f,
                clothUv(0, 1));
    }
    skinned("Torso_Shirt", Slab(Dilate(field(PELVIS | TORSO | BREAST | UPPERARM), 0.015f), 0.9f, 1.45f), {-0.36f, 0.85f, -0.19f},
            {0.36f, 1.52f, 0.19f}, 0.012f, clothUv(0, 1));
    // Shoes with a flat sole on the floor.
    skinned("Feet",
            [bp](V3 p) {
                float d = bp->Field(p, FOOT) - 0.011f;
                for (float s : {1.0f, -1.0f}) {
                    // The Shin joint is the knee, but its x is the same as the ankle's, so it
                    // serves to place the shoe's shaft.
                    const V3 a = bp->bones[s > 0 ? Shin_L : Shin_R].position;
                    d = SMin(d, RoundCone(p, {a.x, 0.05f, -0.015f}, {a.x, 0.14f, -0.012f}, 0.047f, 0.043f), 0.02f);
                }
                // Cuts everything below the floor, which makes the sole flat at y = 0. The box
                // starts at -0.01, leaving samples outside the shoe beneath the sole so that it is
                // closed.
                return SMax(d, -p.y, 0.004f);
            },
            {-0.2f, -0.01f, -0.1f}, {0.2f, 0.17f, 0.2f}, 0.007f, [](V3 p) { return Around(p, {p.x > 0 ? 0.1f : -0.1f, 0, 0.04f}, Clamp01(p.y / 0.15f), 0); });

    // Face: eyes, brows, lips and teeth.
    for (int i = 0; i < 2; ++i) {
        const V3 e = b.eye[i];
        const float r = b.eyeRadius;
        // The picture is laid on from the front: 0.5 at the eye's centre, reaching 0 and 1 at
        // about 0.81 of the radius (0.5 / 0.62). Points nearer the rim fall outside that range.
        rigid(i == 0 ? "Eye_L" : "Eye_R", Head, [e, r](V3 p) { return Length(p - e) - r; }, e - V3{r + 0.004f, r + 0.004f, r + 0.004f},
              e + V3{r + 0.004f, r + 0.004f, r + 0.004f}, 0.0019f,
              [e, r](V3 p) { return std::array<float, 2>{0.5f + (p.x - e.x) / r * 0.62f, 0.5f + (p.y - e.y) / r * 0.62f}; });
    }
    Field brows = [H, girl](V3 p) {
        float d = 1e9f;
        for (float s : {1.0f, -1.0f})
            d = std::min(d, RoundCone(p, H + V3{0.014f * s, 0.028f, 0.1f}, H + V3{0.056f * s, 0.03f, 0.087f}, girl ? 0.004f : 0.0055f, 0.003f));
        return d;
    };
    rigid("Brows", Head, brows, H + V3{-0.07f, 0.01f, 0.07f}, H + V3{0.07f, 0.045f, 0.115f}, 0.0015f, hairUv);
    const float lip = girl ? 0.0075f : 0.006f;
    Field lips = [H, lip](V3 p) {
        const V3 c = H + V3{0, -0.082f, 0.104f};
        float d = 1e9f;
        for (float s : {1.0f, -1.0f}) {
            // Both sides start from the same middle point, so the two halves meet there. The
            // second cone of each side makes the fuller lower lip.
            d = std::min(d, RoundCone(p, c + V3{0, 0.006f, 0.001f}, c + V3{0.024f * s, 0.007f, -0.009f}, lip, lip * 0.5f));
            d = std::min(d, RoundCone(p, c + V3{0, -0.007f, 0.0f}, c + V3{0.022f * s, 0.004f, -0.009f}, lip * 1.1f, lip * 0.5f));
        }
        return d;
    };
    // The lips take the lip colour of the skin texture.
    rigid("Lips", Head, lips, H + V3{-0.04f, -0.1f, 0.08f}, H + V3{0.04f, -0.065f, 0.12f}, 0.0013f,
          [](V3 p) { return std::array<float, 2>{0.25f + p.x * 0.8f, 0.66f}; });
    Field teeth = [H](V3 p) { return RoundBox(p, H + V3{0, -0.0815f, 0.1f}, {0.013f, 0.0015f, 0.003f}, 0.002f); };
    rigid("Teeth", Head, teeth, H + V3{-0.025f, -0.09f, 0.09f}, H + V3{0.025f, -0.073f, 0.11f}, 0.001f,
          [H](V3 p) { return std::array<float, 2>{0.5f + (p.x - H.x) / 0.032f, 0.5f}; });

    // Hair variants.
    auto hair = [&](const std::string& name, Field f, V3 lo, V3 hi) { rigid(name, Head, std::move(f), H + lo, H + hi, 0.0052f, hairUv); };
    // Limits relative to the head's centre, shared by the styles that stay close to the skull.
    // Longer or taller styles pass their own, since a shape reaching past its box is cut off
    // there.
    const V3 hLo{-0.14f, -0.14f, -0.15f}, hHi{0.14f, 0.16f, 0.14f};
    if (girl) {
        Field cap = HairCap(b, 0.014f, 0.55f);
        // The negated box is negative outside the box, so a maximum with it removes hair from in
        // front of the face.
        Field faceCut = [H](V3 p) { return -RoundBox(p, H + V3{0, -0.05f, 0.12f}, {0.066f, 0.075f, 0.07f}, 0.02f); };
        // Long hair: a full crown, locks fanned round the back down to the shoulders, and a swept
        // side falling in front of the left shoulder; the right side stays behind the ear so the
        // neck and collarbone stay in view. Shallow grooves run down the locks as strands.
        Field longHair = [H, cap](V3 p) {
            const V3 q = p - H;
            float d = SMin(cap(p), Ellipsoid(p, H + V3{0, 0.012f, -0.012f}, {0.112f, 0.122f, 0.118f}), 0.02f);
            d = SMax(d, -0.02f - q.y + std::max(0.0f, q.z + 0.02f) * 0.9f, 0.02f);  // no crown shell below the temples
            for (int i = 0; i < 7; ++i) {
                // Spreads seven locks from -1.25 to 1.25 radians, about 72 degrees to either side
                // of straight back: i = 3 gives the angle 0, and the minus before the cosine puts
                // the fan behind the head.
                const float a = (float(i) - 3.0f) / 3.0f * 1.25f, sx = std::sin(a), cz = -std::cos(a);
                // The middle lock hangs 0.215 down and the outermost 0.19, so the lower edge is
                // slightly rounded.
                const float len = 0.19f + 0.025f * (1.0f - std::abs(float(i) - 3.0f) / 3.0f);
                const V3 top{sx * 0.075f, 0.035f, cz * 0.08f - 0.01f}, mid{sx * 0.1f, -0.09f, cz * 0.085f - 0.025f};
                const V3 end{sx * 0.112f, -len, cz * 0.07f - 0.045f};
                // Two cones share the point `mid` and its radius 0.03, which lets the lock bend
                // without a step.
                d = SMin(d, RoundCone(q, top, mid, 0.034f, 0.03f), 0.03f);
                d = SMin(d, RoundCone(q, mid, end, 0.03f, 0.014f), 0.025f);
            }
            d = SMin(d, RoundCone(q, {-0.08f, 0.01f, -0.02f}, {-0.09f, -0.18f, -0.065f}, 0.024f, 0.012f), 0.025f);
            const V3 swept[2][3] = {{{0.078f, 0.02f, 0.025f}, {0.1f, -0.11f, 0.03f}, {0.115f, -0.21f, 0.04f}},
                                    {{0.085f, 0.01f, -0.01f}, {0.108f, -0.12f, 0.0f}, {0.122f, -0.22f, 0.012f}}};
            for (const auto& lock : swept) {
                d = SMin(d, RoundCone(q, lock[0], lock[1], 0.024f, 0.02f), 0.02f);
                d = SMin(d, RoundCone(q, lock[1], lock[2], 0.02f, 0.008f), 0.016f);
            }
            // Strands: grooves along the fall, fading out on the crown.
            const float strands = Clamp01((0.02f - q.y) / 0.05f);
            // The angle jumps by a full turn behind the head; the factor must stay a whole number,
            // so that the wave runs on across the seam. The grooves change the surface by up to
            // 1.6 mm.
            return d + 0.0016f * strands * std::sin(std::atan2(q.x, q.z) * 44.0f + q.y * 9.0f);
        };
        // The face is cut out last, after all locks are joined, so none of them can hang over it.
        hair("Hair_Long", [=](V3 p) { return SMax(longHair(p), faceCut(p), 0.01f); }, {-0.15f, -0.28f, -0.17f}, {0.16f, 0.16f, 0.14f});
        Field bob = [H](V3 p) { return SMax(Ellipsoid(p, H + V3{0, 0.0f, -0.008f}, {0.118f, 0.13f, 0.124f}), H.y - 0.09f - p.y, 0.01f); };
        hair("Hair_Bob", [=](V3 p) { return SMax(SMin(cap(p), bob(p), 0.02f), faceCut(p), 0.012f); }, hLo, hHi);
        // Two cones joined at a common point and radius: the upper one leads away from the skull,
        // the lower one hangs almost straight down.
        Field tail = [H](V3 p) {
            return SMin(RoundCone(p, H + V3{0, 0.03f, -0.112f}, H + V3{0, -0.1f, -0.15f}, 0.034f, 0.026f),
                        RoundCone(p, H + V3{0, -0.1f, -0.15f}, H + V3{0, -0.24f, -0.14f}, 0.026f, 0.012f), 0.02f);
        };
        hair("Hair_Ponytail", [=](V3 p) { return SMin(cap(p), tail(p), 0.02f); }, {-0.14f, -0.3f, -0.2f}, hHi);
        hair("Hair_Bun", [=](V3 p) { return SMin(cap(p), Length(p - (H + V3{0, 0.11f, -0.06f})) - 0.052f, 0.02f); }, hLo, {0.14f, 0.2f, 0.14f});
    } else {
        Field short_ = HairCap(b, 0.011f, 0.45f);
        hair("Hair_Short", short_, hLo, hHi);
        hair("Hair_Crew", HairCap(b, 0.005f, 0.4f), hLo, hHi);
        Field quiff = [H](V3 p) { return Ellipsoid(p, H + V3{0, 0.1f, 0.055f}, {0.075f, 0.04f, 0.06f}); };
        hair("Hair_Quiff", [=](V3 p) { return SMin(short_(p), quiff(p), 0.03f); }, hLo, {0.14f, 0.2f, 0.15f});
        Field curly = HairCap(b, 0.02f, 0.5f);
        // The product of three sines raises and lowers the surface by up to 5 mm in a pattern that
        // repeats about every 45 mm (2 pi / 140), which reads as curls.
        hair("Hair_Curly", [=](V3 p) { return curly(p) - 0.005f * std::sin(p.x * 140) * std::sin(p.y * 140) * std::sin(p.z * 140); }, hLo, hHi);
        Field spikes = [H](V3 p) {
            float d = 1e9f;
            for (int i = 0; i < 9; ++i) {
                // A grid of 3 by 3: the remainder picks the place across the head, the quotient
                // the place from back to front. For i = 5 these are a = 0.5 and c = 0, a spike at
                // the side, midway.
                const float a = (i % 3 - 1) * 0.5f, c = (i / 3 - 1) * 0.55f;
                const V3 base = H + V3{a * 0.09f, 0.085f - std::abs(a) * 0.03f, c * 0.09f};
                // The added 0.3 tips the whole set forwards; normalizing first makes each spike's
                // axis 0.06 long whatever its lean.
                const V3 tip = base + Normalized({a, 1.2f, c + 0.3f}) * 0.06f;
                d = std::min(d, RoundCone(p, base, tip, 0.02f, 0.003f));
            }
            return d;
        };
        hair("Hair_Spiky", [=](V3 p) { return SMin(short_(p), spikes(p), 0.01f); }, hLo, {0.14f, 0.22f, 0.16f});
        for (int high = 0; high < 2; ++high) {
            const float rise = high ? 0.075f : 0.045f;
            Field crest = [H, rise](V3 p) {
                const float shell = Ellipsoid(p, H + V3{0, 0.01f, -0.01f}, {0.095f + rise, 0.115f + rise, 0.11f + rise});
                // A larger shell over the skull is cut to a slice 26 mm wide, which gives a crest
                // following the head's curve.
                return std::max(shell, std::abs(p.x - H.x) - 0.013f);
            };
            Field sides = HairCap(b, 0.003f, 0.4f);
            hair(high ? "Hair_Mohawk_High" : "Hair_Mohawk",
                 [=](V3 p) { return SMin(std::max(crest(p), H.y - 0.02f - p.y + (p.z - H.z) * 0.3f), sides(p), 0.01f); }, hLo,
                 {0.14f, 0.26f, 0.14f});
        }
    }

    // Glasses: round, square, sunglasses and aviators, with their temples.
    const V3 eL = b.eye[0], eR = b.eye[1];
    const float gz = 0.026f;
    // The two side arms and the bridge between the lenses, common to all four styles.
    auto temples = [=](V3 p) {
        float d = 1e9f;
        for (float s : {1.0f, -1.0f})
            d = std::min(d, Capsule(p, H + V3{0.062f * s, 0.004f, eL.z - H.z + gz - 0.002f}, H + V3{0.094f * s, 0.0f, -0.01f}, 0.0022f));
        return std::min(d, Capsule(p, eR + V3{0.022f, 0.004f, gz}, eL + V3{-0.022f, 0.004f, gz}, 0.0022f));
    };
    // Returns a field for one style. The index follows glassNames: 0 round, 1 square, 2
    // sunglasses, 3 aviators.
    auto frame = [=](int style) -> Field {
        return [=](V3 p) {
            float d = temples(p);
            for (V3 e : {eL, eR}) {
                const V3 c = e + V3{0, 0, gz};
                const V3 q = p - c;
                float ring;
                if (style == 0) ring = Torus(p, c, 2, 0.021f, 0.0024f);
                else {
                    const float hw = style == 3 ? 0.024f : 0.022f, hh = style == 2 ? 0.015f : (style == 3 ? 0.018f : 0.016f);
                    // In style 3 the comparison gives 1 below the centre and moves the lower edge
                    // down by 4 mm, so the lens hangs lower than it rises. For points above the
                    // centre it gives 0.
                    const float ax = std::abs(q.x) - hw, ay = std::abs(q.y + (style == 3 ? 0.004f * (q.y < 0) : 0)) - hh;
                    const float box = std::sqrt(std::max(ax, 0.0f) * std::max(ax, 0.0f) + std::max(ay, 0.0f) * std::max(ay, 0.0f)) +
                                      std::min(std::max(ax, ay), 0.0f) - 0.006f;
                    // `box` is the distance to the lens outline in its plane; joined with the
                    // depth q.z it makes a thin tube along that outline, a wire frame without
                    // glass.
                    const float rim = std::sqrt(box * box + q.z * q.z) - 0.0024f;
                    ring = rim;
                    // Fills the outline with a plate 2.4 mm thick; the other styles stay open.
                    if (style == 2) ring = std::min(rim, std::max(box, std::abs(q.z) - 0.0012f));  // dark lenses
                }
                d = std::min(d, ring);
            }
            return d;
        };
    };
    const V3 gLo{-0.11f, -0.04f, -0.02f}, gHi{0.11f, 0.04f, 0.13f};
    const char* glassNames[4] = {"Glasses_Round", "Glasses_Square", "Glasses_Sun", "Glasses_Aviator"};
    for (int g = 0; g < 4; ++g) rigid(glassNames[g], Head, frame(g), H + gLo, H + gHi, 0.0016f, hairUv);

    // Earrings: studs, hoops and drops at both lobes.
    const V3 lobe{0.093f, -0.038f, 0.004f};
    // The given shape is written around the origin and evaluated from each lobe in turn. It is
    // shifted, not mirrored, to the right ear, which suits shapes that are the same on both sides.
    auto bothLobes = [H, lobe](std::function<float(V3)> one) {
        return [H, lobe, one](V3 p) { return std::min(one(p - (H + lobe)), one(p - (H + Mirror(lobe)))); };
    };
    const V3 eLo{-0.115f, -0.085f, -0.03f}, eHi{0.115f, -0.02f, 0.035f};
    rigid("Earrings_Studs", Head, bothLobes([](V3 q) { return Length(q) - 0.0055f; }), H + eLo, H + eHi, 0.0011f, hairUv);
    // The ring's centre lies one ring radius, 11 mm, below the lobe, so the hoop passes through
    // the lobe itself.
    rigid("Earrings_Hoops", Head, bothLobes([](V3 q) { return Torus(q, {0, -0.011f, 0}, 0, 0.011f, 0.0018f); }), H + eLo, H + eHi, 0.0011f, hairUv);
    rigid("Earrings_Drops", Head, bothLobes([](V3 q) {
              return std::min(Capsule(q, {0, 0, 0}, {0, -0.022f, 0}, 0.0016f), Length(q - V3{0, -0.028f, 0}) - 0.0065f);
          }), H + eLo, H + eHi, 0.0011f, hairUv);
    // Piercings: nose stud, eyebrow bar, lip ring.
    rigid("Piercing_Nose", Head, [H](V3 p) { return Length(p - (H + V3{0.013f, -0.036f, 0.115f})) - 0.0032f; }, H + V3{0.0f, -0.05f, 0.1f},
          H + V3{0.025f, -0.02f, 0.13f}, 0.0007f, hairUv);
    // Only the two end balls are shaped, one above and one below the brow.
    rigid("Piercing_Brow", Head, [H](V3 p) {
              return std::min(Length(p - (H + V3{0.05f, 0.042f, 0.096f})) - 0.0028f, Length(p - (H + V3{0.052f, 0.018f, 0.1f})) - 0.0028f);
          }, H + V3{0.035f, 0.005f, 0.085f}, H + V3{0.065f, 0.055f, 0.11f}, 0.0007f, hairUv);
    rigid("Piercing_Lip", Head, [H](V3 p) { return Torus(p, H + V3{0.012f, -0.094f, 0.104f}, 0, 0.006f, 0.0014f); }, H + V3{0.0f, -0.107f, 0.09f},
          H + V3{0.025f, -0.08f, 0.118f}, 0.0006f, hairUv);

    // How far each mesh may be thinned: small parts seen a few pixels wide and broad smooth shapes
    // lose the most; the face keeps its detail.
    for (Part& p : out) p.tolerance = Thinning(p.name);
    // The level for live frames where the figure is small on screen: the large parts only (the
    // small ones are a few hundred triangles and would not pay for a second index list).
    for (Part& p : out)
        if (CoarseWorthIt(p.name)) p.coarseTolerance = p.tolerance * kCoarseThinning;

    // The girl is the same layout scaled: evaluate in unscaled units, measure in metres.
    if (girl) {
        const float s = kGirlScale;
        for (Part& p : out) {
            // The old functions are copied first; a lambda that called p.sdf itself would call
            // itself without end once assigned. Box, cell and tolerances shrink alongside, so the
            // girl's mesh keeps the same grid counts: a cell of 0.011 becomes 0.01034.
            Field f = p.sdf;
            auto uv = p.uv;
            p.sdf = [f, s](V3 q) { return f(q * (1.0f / s)) * s; };
            p.uv = [uv, s](V3 q) { return uv(q * (1.0f / s)); };
            p.min = p.min * s;
            p.max = p.max * s;
            p.cell *= s;
            p.tolerance *= s;
            p.coarseTolerance *= s;
        }
    }
    return out;
}

// Picks the four bones with the nearest shapes; their weights add up to 1.
SkinWeight SkinWeights(bool girl, V3 p) {
    // Weights from how near each bone's shapes are: joints bend smoothly.
    const Build& b = BuildOf(girl);
    float dist[BoneCount];
    for (float& d : dist) d = 1e9f;
    const V3 q = p * (1.0f / Scale(girl));
    // A carved socket is empty space and says nothing about which bone a vertex follows.
    for (const Prim& pr : b.prims)
        if (pr.group != EYE_SOCKET) dist[pr.bone] = std::min(dist[pr.bone], pr.Eval(q));
    const float best = *std::min_element(dist, dist + BoneCount);
    std::pair<float, int> w[BoneCount];
    // The nearest bone gets 1, and the value falls with the extra distance: one 18 mm farther away
    // gets 0.37.
    for (int bi = 0; bi < BoneCount; ++bi) w[bi] = {std::exp(-(dist[bi] - best) / 0.018f), bi};
    std::partial_sort(w, w + 4, w + BoneCount, [](auto& x, auto& y) { return x.first > y.first; });
    float total = 0;
    // Values under 0.02, about 70 mm beyond the nearest, are dropped so that far bones do not tug
    // at the skin. The total is at least 1 because of the nearest bone, so the division below is
    // sound.
    for (int k = 0; k < 4; ++k) total += w[k].first < 0.02f ? 0.0f : w[k].first;
    SkinWeight out;
    for (int k = 0; k < 4; ++k) {
        out.bone[k] = w[k].second;
        out.weight[k] = w[k].first < 0.02f ? 0.0f : w[k].first / total;
    }
    return out;
}

// Samples the field on a grid, puts one vertex in each cell that the surface crosses and joins
// neighbouring cells with quads. `girl` must be the value given to Parts, or the joints and
// weights would belong to the other figure.
MeshData MeshPart(const Part& part, bool girl) {
    MeshData m;
    const float h = part.cell;
    // Counts samples, not cells, hence the extra one: the body is 0.68 wide at 0.011, which makes
    // 62 cells and 63 samples. Rounding up makes the grid cover the whole box.
    const int nx = std::max(2, int(std::ceil((part.max.x - part.min.x) / h)) + 1);
    const int ny = std::max(2, int(std::ceil((part.max.y - part.min.y) / h)) + 1);
    const int nz = std::max(2, int(std::ceil((part.max.z - part.min.z) / h)) + 1);
    auto at = [&](int i, int j, int k) { return part.min + V3{i * h, j * h, k * h}; };
    // x runs fastest, then y, then z. Cells use the index of their lowest corner, so the two
    // arrays share this layout.
    auto idx = [&](int i, int j, int k) { return (size_t(k) * ny + j) * nx + i; };
    std::vector<float> f(size_t(nx) * ny * nz);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) f[idx(i, j, k)] = part.sdf(at(i, j, k));
    // Here the division by the step matters: the vertex correction below needs the slope's true
    // size, not just its direction.
    auto grad = [&](V3 p) {
        const float e = h * 0.25f;
        return V3{part.sdf(p + V3{e, 0, 0}) - part.sdf(p - V3{e, 0, 0}), part.sdf(p + V3{0, e, 0}) - part.sdf(p - V3{0, e, 0}),
                  part.sdf(p + V3{0, 0, e}) - part.sdf(p - V3{0, 0, e})} *
               (1.0f / (2 * e));
    };
    const auto& skeleton = Skeleton(girl);
    const V3 boneAt = part.bone >= 0 ? skeleton[part.bone].position : V3{};
    // -1 marks a cell without a vertex, which `quad` takes as a reason to make no face.
    std::vector<int> cellVertex(size_t(nx) * ny * nz, -1);
    std::vector<V3> points;
    // The corner's number holds its offsets as bits: 1 for x, 2 for y, 4 for z. The edge list
    // depends on this order; it holds four edges along x, then four along y and four along z.
    static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    static const int edge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int k = 0; k + 1 < nz; ++k)
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                float v[8];
                int inside = 0;
                for (int c = 0; c < 8; ++c) {
                    v[c] = f[idx(i + corner[c][0], j + corner[c][1], k + corner[c][2])];
                    inside += v[c] < 0;
                }
                // With all corners on one side, the surface does not cross the cell.
                if (inside == 0 || inside == 8) continue;
                V3 sum{};
                int n = 0;
                for (const auto& e : edge) {
                    const float a = v[e[0]], c = v[e[1]];
                    if ((a < 0) == (c < 0)) continue;
                    // Where the field would be zero if it ran straight along the edge: -0.002 and
                    // 0.006 give 0.25. The signs differ, so the divisor is not 0.
                    const float t = a / (a - c);
                    const V3 pa = at(i + corner[e[0]][0], j + corner[e[0]][1], k + corner[e[0]][2]);
                    const V3 pc = at(i + corner[e[1]][0], j + corner[e[1]][1], k + corner[e[1]][2]);
                    sum = sum + pa + (pc - pa) * t;
                    ++n;
                }
                // The mean of the crossings. There is at least one, since corners on both sides
                // are linked by some edge with a sign change.
                V3 p = sum * (1.0f / n);
                // Pull the vertex onto the surface, staying near its cell.
                const V3 start = p;
                for (int it = 0; it < 3; ++it) {
                    const V3 g = grad(p);
                    const float g2 = Dot(g, g);
                    // A slope this flat gives no usable direction, and dividing by it would throw
                    // the vertex far away.
                    if (g2 < 1e-8f) break;
                    p = p - g * (part.sdf(p) / g2);
                }
                // A correction longer than a cell has likely run to another sheet of the surface;
                // the averaged point is kept then, so that the quads do not fold.
                if (Length(p - start) > h) p = start;
                cellVertex[idx(i, j, k)] = int(points.size());
                points.push_back(p);
            }
    // One quad per grid edge that crosses the surface, joining the four cells around it.
    auto quad = [&](int a, int b2, int c, int d, bool flip) {
        // A missing neighbour, as at the border of the box, means no face. A surface that touches
        // the border is therefore left open there.
        if (a < 0 || b2 < 0 || c < 0 || d < 0) return;
        // Swapping two opposite corners reverses the winding. It follows which end of the edge is
        // inside, so the faces of a mesh all turn the same way relative to its surface.
        if (flip) std::swap(b2, d);
        m.indices.insert(m.indices.end(), {uint32_t(a), uint32_t(b2), uint32_t(c), uint32_t(a), uint32_t(c), uint32_t(d)});
    };
    // Guards the lower border, where i - 1 would be negative and idx would turn it into a wrong
    // index.
    auto cv = [&](int i, int j, int k) { return (i < 0 || j < 0 || k < 0) ? -1 : cellVertex[idx(i, j, k)]; };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const bool in = f[idx(i, j, k)] < 0;
                // This edge runs along x, so the four cells around it differ in y and z. The two
                // tests below do the same for y and z, and each edge is seen once, from its lower
                // end.
                if (i + 1 < nx && in != (f[idx(i + 1, j, k)] < 0))
                    quad(cv(i, j - 1, k - 1), cv(i, j, k - 1), cv(i, j, k), cv(i, j - 1, k), in);
                if (j + 1 < ny && in != (f[idx(i, j + 1, k)] < 0))
                    quad(cv(i - 1, j, k - 1), cv(i - 1, j, k), cv(i, j, k), cv(i, j, k - 1), in);
                if (k + 1 < nz && in != (f[idx(i, j, k + 1)] < 0))
                    quad(cv(i - 1, j - 1, k), cv(i, j - 1, k), cv(i, j, k), cv(i - 1, j, k), in);
            }
    // Thin the mesh where the surface is flat enough; edges stay short enough to bend at the joints.
    const float maxEdge = h * (part.bone < 0 ? 3.5f : 6.0f);
    // Has to run before the vertex data is written, since it works on the bare points and indices.
    // The body's edges are limited to 0.0385 (3.5 cells of 0.011).
    if (part.tolerance > 0) SimplifyMesh(points, m.indices, part.tolerance, maxEdge);
    // The coarser level thins the result further over the same vertices; kept only when it saves
    // a good share of the triangles.
    if (part.coarseTolerance > 0) {
        std::vector<uint32_t> coarse = m.indices;
        ThinTriangles(points, coarse, part.coarseTolerance, maxEdge * 1.5f);
        // Kept only below three quarters of the full index count: with 3000 indices, the coarse
        // list must have fewer than 2250. Otherwise both coarse fields stay as they were.
        if (coarse.size() * 4 < m.indices.size() * 3) {
            m.coarseError = SurfaceError(part, points, coarse);
            m.coarseIndices = std::move(coarse);
        }
    }
    // Normals, texture coordinates and bone weights come from the field at each kept vertex.
    for (const V3 p : points) {
        const V3 normal = Normalized(grad(p));
        const V3 local = p - boneAt;
        // Rigid parts are stored relative to their joint. For skinned parts boneAt is the origin,
        // so the figure's coordinates go in unchanged.
        m.positions.insert(m.positions.end(), {local.x, local.y, local.z});
        m.normals.insert(m.normals.end(), {normal.x, normal.y, normal.z});
        const auto uv = part.uv(p);
        m.uvs.insert(m.uvs.end(), {uv[0], uv[1]});
        // Rigid parts leave these lists empty, and WriteMeshFile takes that as the sign of an
        // unskinned mesh.
        if (part.bone < 0) {
            const SkinWeight w = SkinWeights(girl, p);
            for (int q4 = 0; q4 < 4; ++q4) {
                m.bones.push_back(uint8_t(w.bone[q4]));
                m.weights.push_back(w.weight[q4]);
            }
        }
    }
    return m;
}

namespace {
constexpr char kMagic[8] = {'T', 'S', 'M', 'E', 'S', 'H', '0', '1'};
constexpr char kCoarseMagic[8] = {'C', 'O', 'A', 'R', 'S', 'E', '0', '1'};
template <class T>
void Put(std::ostream& o, const std::vector<T>& v) {
    // Writes the bare elements in the machine's own byte order and no count. T must be a plain
    // type such as float, and the reader must know the count from elsewhere.
    o.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * sizeof(T)));
}
template <class T>
bool Get(std::istream& in, std::vector<T>& v, size_t n) {
    // Makes room for n elements before reading, so a count taken from a file has to be checked
    // before it gets here. Gives false when the data ends early.
    v.resize(n);
    in.read(reinterpret_cast<char*>(v.data()), std::streamsize(n * sizeof(T)));
    return bool(in);
}
}  // namespace

// Layout: mark, three counts, positions, normals, texture coordinates, bones and weights if
// skinned, indices, then the optional coarse section. ReadMeshFile reads in the same order, so a
// change here needs one there.
bool WriteMeshFile(const std::filesystem::path& file, const MeshData& m) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    const uint32_t head[3] = {uint32_t(m.vertexCount()), uint32_t(m.indices.size()), m.bones.empty() ? 0u : 1u};
    o.write(kMagic, 8);
    o.write(reinterpret_cast<const char*>(head), sizeof head);
    Put(o, m.positions);
    Put(o, m.normals);
    Put(o, m.uvs);
    if (head[2]) {
        Put(o, m.bones);
        Put(o, m.weights);
    }
    Put(o, m.indices);
    if (!m.coarseIndices.empty()) {
        const uint32_t count = uint32_t(m.coarseIndices.size());
        o.write(kCoarseMagic, 8);
        o.write(reinterpret_cast<const char*>(&count), sizeof count);
        o.write(reinterpret_cast<const char*>(&m.coarseError), sizeof m.coarseError);
        Put(o, m.coarseIndices);
    }
    // The stream keeps its failed state, so one test at the end also reports a file that could not
    // be opened or an earlier write that went wrong.
    return bool(o);
}

// Checks everything that later serves as an index before it returns a mesh. On failure the result
// is empty and `error`, which may be null, gets a phrase meant to follow the file's name.
std::optional<MeshData> ReadMeshFile(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<MeshData> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("is missing");
    char magic[8];
    uint32_t head[3];
    // The comparison runs only if all eight bytes arrived, so an unfilled buffer is not read.
    if (!in.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return fail("is not a mesh file");
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return fail("is cut short");
    // A mesh of a figure part stays far below these; larger counts mean a damaged file.
    if (head[0] == 0 || head[0] > 2'000'000 || head[1] > 12'000'000 || head[1] % 3 != 0 || head[2] > 1) return fail("has impossible counts");
    MeshData m;
    const size_t n = head[0];
    if (!Get(in, m.positions, n * 3) || !Get(in, m.normals, n * 3) || !Get(in, m.uvs, n * 2)) return fail("is cut short");
    if (head[2] && (!Get(in, m.bones, n * 4) || !Get(in, m.weights, n * 4))) return fail("is cut short");
    if (!Get(in, m.indices, head[1])) return fail("is cut short");
    // The indices pick vertices, so one at or beyond the vertex count would read past the vertex
    // arrays.
    for (uint32_t i : m.indices)
        if (i >= n) return fail("has a triangle index out of range");
    for (uint8_t bone : m.bones)
        if (bone >= BoneCount) return fail("names a bone the figure does not have");
    for (float v : m.positions)
        if (!std::isfinite(v)) return fail("has a position that is not a number");
    // The coarser level, when the file has one (files without it read as meshes without it).
    char section[8];
    // Three cases: eight bytes read means that a section follows, none means that the file ended
    // properly after the triangles, and one to seven mean that it was cut off.
    if (in.read(section, 8)) {
        uint32_t count = 0;
        if (std::memcmp(section, kCoarseMagic, 8) != 0) return fail("has unknown data after its triangles");
        if (!in.read(reinterpret_cast<char*>(&count), sizeof count) ||
            !in.read(reinterpret_cast<char*>(&m.coarseError), sizeof m.coarseError))
            return fail("is cut short");
        // A thinned list cannot be longer than the full one, and the earlier limit on head[1]
        // thereby also bounds the memory taken for it.
        if (count == 0 || count % 3 != 0 || count > head[1] || !std::isfinite(m.coarseError) || m.coarseError < 0)
            return fail("has impossible counts");
        if (!Get(in, m.coarseIndices, count)) return fail("is cut short");
        for (uint32_t i : m.coarseIndices)
            if (i >= n) return fail("has a triangle index out of range");
    } else if (in.gcount() != 0) {
        return fail("is cut short");
    }
    return m;
}

}  // namespace figure

namespace figure {

V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// An unknown name counts as front, like "front" itself. "left" is the figure's own left, at
// positive x.
V3 SideVector(const std::string& side) {
    if (side == "back") return {0, 0, -1};
    if (side == "left") return {1, 0, 0};
    if (side == "right") return {-1, 0, 0};
    return {0, 0, 1};
}

// Turns about the vertical axis through the origin. A positive angle takes the front towards the
// figure's left: (0, 0, 1) turned by 90 becomes (1, 0, 0).
V3 Turn(V3 p, float yawDegrees) {
    const float a = yawDegrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

// Moves the point onto the skin and builds a frame there: the outward normal and two directions
// along the skin, v pointing upwards where the skin is not level.
AreaFrame FrameArea(bool girl, V3 at) {
    AreaFrame f;
    V3 p = at;
    for (int i = 0; i < 24; ++i) {
        const float d = SkinDistance(girl, p);
        if (std::abs(d) < 0.0002f) break;
        p = p - SkinNormal(girl, p) * d;
    }
    f.centre = p;
    f.normal = SkinNormal(girl, p);
    // Sideways along the skin, at right angles to the vertical. On the chest, with the normal at
    // +z, u comes out as -x.
    V3 u = Cross({0, 1, 0}, f.normal * -1.0f);
    // On skin facing nearly straight up or down the product shrinks towards 0 and has no steady
    // direction. Below 0.2, within about 12 degrees of the vertical, the z axis replaces the up
    // vector.
    if (Length(u) < 0.2f) u = Cross({0, 0, 1}, f.normal * -1.0f);
    f.u = Normalized(u);
    f.v = Normalized(Cross(f.normal * -1.0f, f.u) * -1.0f);
    // The sign is settled here and not by the product above: for the chest that gives straight
    // down, and this line turns it up.
    if (f.v.y < 0) f.v = f.v * -1.0f;
    return f;
}

float FinalPoseTurn(bool girl, int area) {
    // Left side -90, right side 90, part right side 45, the others face front.
    enum P { N, D, L, R, F, PR };
    // Indexed by area number, so the order must match it: the boy's area 2 gives L and -90, the
    // girl's area 9 gives PR and 45. Numbers outside the table count as N and give 0.
    static const P boy[] = {N, D, L, R, D, D, D, D, D, D, R, R, L, L, D, R, R, D, L, L};
    static const P girlPose[] = {N, L, L, L, L, L, R, R, R, PR, PR, D, D, D, D, R, R, R, F, F, F, F, F, D, D, PR, D, D};
    const P* table = girl ? girlPose : boy;
    const int n = girl ? int(std::size(girlPose)) : int(std::size(boy));
    const P p = area >= 0 && area < n ? table[area] : N;
    return p == L ? -90.0f : p == R ? 90.0f : p == PR ? 45.0f : 0.0f;
}

// The main direction of a camera at c: along the stronger of its x and z offsets, back towards the
// figure's axis. A camera at (0.2, 1.3, 1.1) gets (0, 0, -1). Height is ignored, and equal offsets
// go to z.
V3 BaseForward(V3 c) {
    if (std::abs(c.x) > std::abs(c.z)) return {c.x > 0 ? -1.0f : 1.0f, 0, 0};
    return {0, 0, c.z > 0 ? -1.0f : 1.0f};
}

// Angles are in degrees; a positive tilt looks down, so 30 gives y = -0.5, and a positive pan
// turns towards `right`. f0 must be level and of unit length.
V3 ViewDirection(V3 f0, float tilt, float pan) {
    const float t = tilt * kPi / 180.0f, p = pan * kPi / 180.0f;
    const V3 local{std::sin(p) * std::cos(t), -std::sin(t), std::cos(p) * std::cos(t)};
    const V3 right = Cross({0, 1, 0}, f0);
    return Normalized(right * local.x + V3{0, 1, 0} * local.y + f0 * local.z);
}

// The distance at which a w by h rectangle fills at most half the frame either way, but not under
// `atLeast`. For a halfTan of 0.5, a height of 0.2 needs 0.1 / 0.25 = 0.4. The larger demand wins,
// so both sides fit.
float FramingDistance(float atLeast, float w, float h) {
    const float halfTan = std::tan(kSelectionFieldOfView * 0.5f * kPi / 180.0f);
    const float byWidth = (w * 0.5f) / (0.5f * halfTan * kScreenAspect);
    const float byHeight = (h * 0.5f) / (0.5f * halfTan);
    return std::max({atLeast, byWidth, byHeight});
}

// The result is (0, 0) in the middle of the frame and -1 to 1 between its edges; larger values lie
// outside it. It uses the same field of view and aspect as FramingDistance, so the two agree.
std::optional<std::array<float, 2>> ProjectToScreen(V3 cam, float tilt, float pan, V3 p) {
    const V3 f = ViewDirection(BaseForward(cam), tilt, pan);
    const V3 right = Normalized(Cross({0, 1, 0}, f));
    const V3 up = Cross(f, right);
    const V3 d = p - cam;
    const float z = Dot(d, f);
    // Points behind the camera or less than 2 cm in front have no usable picture position, and
    // dividing by such a depth would flip or blow up the result.
    if (z < 0.02f) return std::nullopt;
    const float halfTan = std::tan(kSelectionFieldOfView * 0.5f * kPi / 180.0f);
    return std::array<float, 2>{Dot(d, right) / (z * halfTan * kScreenAspect), Dot(d, up) / (z * halfTan)};
}

}  // namespace figure
