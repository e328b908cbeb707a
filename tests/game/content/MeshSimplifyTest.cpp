#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "game/content/ContentKeys.h"
#include "game/content/FigureShape.h"
#include "game/content/MeshSimplify.h"

namespace fs = std::filesystem;
using figure::V3;

namespace {

// How many triangles use each edge (a closed surface uses every edge twice).
std::map<std::pair<uint32_t, uint32_t>, int> EdgeUse(const std::vector<uint32_t>& idx) {
    std::map<std::pair<uint32_t, uint32_t>, int> use;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            uint32_t a = idx[t + k], b = idx[t + (k + 1) % 3];
            ++use[{std::min(a, b), std::max(a, b)}];
        }
    return use;
}

struct Thinned {
    std::vector<V3> before, after;
    std::vector<uint32_t> indicesBefore, indicesAfter;
};

Thinned Thin(const figure::Part& part, float tolerance, float maxEdge) {
    figure::Part raw = part;
    raw.tolerance = 0;
    const figure::MeshData m = figure::MeshPart(raw, false);
    Thinned t;
    for (size_t i = 0; i < m.vertexCount(); ++i) t.before.push_back({m.positions[3 * i], m.positions[3 * i + 1], m.positions[3 * i + 2]});
    t.indicesBefore = m.indices;
    t.after = t.before;
    t.indicesAfter = m.indices;
    figure::SimplifyMesh(t.after, t.indicesAfter, tolerance, maxEdge);
    return t;
}

figure::Part Shape(const char* name, std::function<float(V3)> sdf, float r) {
    figure::Part p;
    p.name = name;
    p.bone = figure::Head;  // rigid: vertices are written in the head's rest space
    const V3 head = figure::Skeleton(false)[figure::Head].position;
    p.min = head - V3{r, r, r};
    p.max = head + V3{r, r, r};
    p.cell = r / 18;
    p.sdf = [sdf, head](V3 q) { return sdf(q - head); };
    p.uv = [](V3) { return std::array<float, 2>{0, 0}; };
    return p;
}

// Closed shapes stay closed and on their surface, lose most of their flat stretches, and no
// triangle turns inside out.
TEST(MeshSimplifyTest, ClosedShapesThinWithoutHolesFlipsOrDrift) {
    struct Case {
        const char* name;
        std::function<float(V3)> sdf;
        float radius, tolerance;
        float keepAtMost;  // share of the vertices left
    };
    const Case cases[] = {
        {"sphere", [](V3 p) { return figure::Length(p) - 0.05f; }, 0.07f, 0.0006f, 0.6f},
        {"flat box", [](V3 p) { return std::max({std::abs(p.x) - 0.05f, std::abs(p.y) - 0.03f, std::abs(p.z) - 0.012f}); }, 0.07f, 0.0004f, 0.35f},
        {"thin ring", [](V3 p) {
             const float ring = std::sqrt(p.x * p.x + p.y * p.y) - 0.04f;
             return std::sqrt(ring * ring + p.z * p.z) - 0.008f;
         }, 0.06f, 0.0004f, 0.7f},
    };
    for (const Case& c : cases) {
        const figure::Part part = Shape(c.name, c.sdf, c.radius);
        const Thinned t = Thin(part, c.tolerance, part.cell * 6);
        ASSERT_FALSE(t.indicesAfter.empty()) << c.name;
        EXPECT_LT(float(t.after.size()), c.keepAtMost * float(t.before.size())) << c.name;
        for (const auto& [edge, uses] : EdgeUse(t.indicesAfter)) {
            ASSERT_EQ(uses, 2) << c.name << ": edge " << edge.first << "-" << edge.second << " is a hole or a fold";
        }
        const V3 head = figure::Skeleton(false)[figure::Head].position;
        for (const V3& p : t.after) ASSERT_LT(std::abs(part.sdf(p + head)), part.cell * 0.6f) << c.name;
        // The mesher's winding faces one way against the field's growth; no thinned triangle may
        // face the other.
        auto facing = [&](const std::vector<V3>& p, const std::vector<uint32_t>& ix, size_t i) {
            const V3 a = p[ix[i]], b = p[ix[i + 1]], d = p[ix[i + 2]];
            const V3 centre = (a + b + d) * (1.0f / 3) + head;
            const float e = 0.0005f;
            const V3 g{part.sdf(centre + V3{e, 0, 0}) - part.sdf(centre - V3{e, 0, 0}), part.sdf(centre + V3{0, e, 0}) - part.sdf(centre - V3{0, e, 0}),
                       part.sdf(centre + V3{0, 0, e}) - part.sdf(centre - V3{0, 0, e})};
            return figure::Dot(figure::Cross(b - a, d - a), g);
        };
        const float way = facing(t.before, t.indicesBefore, 0) > 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i + 2 < t.indicesAfter.size(); i += 3)
            ASSERT_GT(facing(t.after, t.indicesAfter, i) * way, 0.0f) << c.name << ": triangle " << i / 3 << " turned over";
    }
}

// An open sheet keeps its border where it was, however flat the inside, and no edge grows past
// the limit.
TEST(MeshSimplifyTest, AnOpenSheetKeepsItsBorderAndEdgeLimit) {
    std::vector<V3> pos;
    std::vector<uint32_t> idx;
    const int n = 20;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) pos.push_back({i * 0.01f, j * 0.01f, 0});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t k = uint32_t(j * (n + 1) + i);
            idx.insert(idx.end(), {k, k + 1, k + n + 2, k, k + n + 2, k + n + 1});
        }
    auto borderLength = [](const std::vector<V3>& p, const std::vector<uint32_t>& ix) {
        float len = 0;
        for (const auto& [e, uses] : EdgeUse(ix))
            if (uses == 1) len += figure::Length(p[e.first] - p[e.second]);
        return len;
    };
    struct Case {
        float maxEdge;
    };
    for (const Case c : {Case{0.035f}, Case{1.0f}}) {
        std::vector<V3> p = pos;
        std::vector<uint32_t> ix = idx;
        figure::SimplifyMesh(p, ix, 0.001f, c.maxEdge);
        EXPECT_LT(p.size(), pos.size()) << c.maxEdge;
        EXPECT_NEAR(borderLength(p, ix), 0.8f, 1e-4f) << "the border is still the whole square";
        int borderVertices = 0;
        for (const V3& v : p) {
            EXPECT_EQ(v.z, 0.0f);
            borderVertices += v.x < 1e-6f || v.y < 1e-6f || v.x > 0.2f - 1e-6f || v.y > 0.2f - 1e-6f;
        }
        EXPECT_EQ(borderVertices, 4 * n) << "every border vertex stays";
        for (const auto& [e, uses] : EdgeUse(ix)) EXPECT_LE(figure::Length(p[e.first] - p[e.second]), c.maxEdge + 1e-6f);
    }
}

// The generated meshes lie on the surfaces they were made from: thinning moved no vertex off it.
TEST(MeshSimplifyTest, TheGeneratedFigureMeshesLieOnTheirSurfaces) {
    for (bool girl : {false, true}) {
        const auto& skeleton = figure::Skeleton(girl);
        for (const auto& part : figure::Parts(girl)) {
            std::string why;
            auto mesh = figure::ReadMeshFile(fs::path(TS_CONTENT_DIR) / ContentKeys::FigureMesh(girl, part.name), &why);
            ASSERT_TRUE(mesh) << part.name << " " << why;
            const V3 origin = part.bone >= 0 ? skeleton[part.bone].position : V3{};
            float worst = 0;
            for (size_t i = 0; i < mesh->vertexCount(); ++i) {
                const V3 p = origin + V3{mesh->positions[3 * i], mesh->positions[3 * i + 1], mesh->positions[3 * i + 2]};
                worst = std::max(worst, std::abs(part.sdf(p)));
            }
            EXPECT_LT(worst, part.cell * 0.6f) << (girl ? "girl " : "boy ") << part.name;
            // The painted skin patches sit 1.8 mm above the bare skin: no thinned triangle of the
            // skin rises into them.
            const bool skin = part.name == "Body" || part.name == "Head" || part.name.rfind("Hand_", 0) == 0 ||
                              part.name == "Legs_Bare" || part.name == "Legs_Shins";
            if (!skin) continue;
            float rise = 0;
            for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                V3 c{};
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = mesh->indices[t + k];
                    c = c + V3{mesh->positions[3 * v], mesh->positions[3 * v + 1], mesh->positions[3 * v + 2]} * (1.0f / 3);
                }
                rise = std::max(rise, figure::SkinDistance(girl, origin + c));
            }
            EXPECT_LT(rise, 0.0012f) << (girl ? "girl " : "boy ") << part.name;
        }
    }
}

// The coarser level of each large part keeps the full mesh's vertices, leaves out most of its
// triangles, opens no hole the full mesh does not have, and its recorded error bounds how far its
// surface strays from the part's field.
TEST(MeshSimplifyTest, TheCoarserLevelsAreFewerTrianglesOverTheSameClosedSurface) {
    for (bool girl : {false, true}) {
        const auto& skeleton = figure::Skeleton(girl);
        for (const auto& part : figure::Parts(girl)) {
            if (part.coarseTolerance <= 0) continue;
            const std::string name = (girl ? "girl " : "boy ") + part.name;
            auto mesh = figure::ReadMeshFile(fs::path(TS_CONTENT_DIR) / ContentKeys::FigureMesh(girl, part.name));
            ASSERT_TRUE(mesh) << name;
            ASSERT_FALSE(mesh->coarseIndices.empty()) << name;
            EXPECT_LT(mesh->coarseIndices.size() * 4, mesh->indices.size() * 3) << name;
            for (uint32_t i : mesh->coarseIndices) ASSERT_LT(i, mesh->vertexCount()) << name;
            // A closed full mesh has a closed coarser level.
            auto openEdges = [](const std::vector<uint32_t>& idx) {
                size_t open = 0;
                for (const auto& [edge, uses] : EdgeUse(idx)) open += uses != 2;
                return open;
            };
            if (openEdges(mesh->indices) == 0) {
                EXPECT_EQ(openEdges(mesh->coarseIndices), 0u) << name;
            }
            const V3 origin = part.bone >= 0 ? skeleton[part.bone].position : V3{};
            auto at = [&](uint32_t v) {
                return origin + V3{mesh->positions[3 * v], mesh->positions[3 * v + 1], mesh->positions[3 * v + 2]};
            };
            float worst = 0;
            for (size_t t = 0; t + 2 < mesh->coarseIndices.size(); t += 3) {
                const V3 c = (at(mesh->coarseIndices[t]) + at(mesh->coarseIndices[t + 1]) + at(mesh->coarseIndices[t + 2])) * (1.0f / 3);
                worst = std::max(worst, std::abs(part.sdf(c)));
            }
            EXPECT_LE(worst, mesh->coarseError * 1.001f) << name;
            EXPECT_LT(mesh->coarseError, 0.01f) << name << ": a level that strays a centimetre is never drawn";
        }
    }
}

// Turning the head moves the head's skin about its joint the way a turn of the model does, and
// leaves the rest of the body where it is.
TEST(PosedSkinTest, TheTurnedHeadCarriesItsSkinAboutTheJoint) {
    const V3 joint = figure::Skeleton(true)[figure::Head].position;
    const auto nose = figure::CastToSkin(true, joint + V3{0, 0.06f, 0.3f}, {0, 0, -1}, 0.4f);
    ASSERT_TRUE(nose);
    const auto belly = figure::CastToSkin(true, {0, 1.05f, 0.4f}, {0, 0, -1}, 0.4f);
    ASSERT_TRUE(belly);
    struct Case {
        const char* what;
        float yaw;
        V3 point;
        bool onSkin;
    };
    const Case cases[] = {
        {"the nose at rest", 0, *nose, true},
        {"the nose's old place once turned", 50, *nose, false},
        {"the nose turned with the head", 50, joint + figure::Turn(*nose - joint, 50), true},
        {"the belly under a turned head", 50, *belly, true},
    };
    for (const Case& c : cases) {
        const float d = figure::PosedSkinDistance(true, c.point, c.yaw);
        if (c.onSkin) EXPECT_LT(std::abs(d), 0.002f) << c.what << " " << d;
        else EXPECT_GT(d, 0.004f) << c.what << " " << d;
    }
}

}  // namespace
