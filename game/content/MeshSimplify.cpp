/*
 * Collapses mesh edges greedily, cheapest first. Collapse gives every vertex the planes of its
 * triangles, queues each directed edge whose error is within the limit, then keeps popping, checks
 * the edge against the mesh as it now is, and queues the surviving vertex's edges again. Positions
 * never change; triangles are just renamed onto other vertices, so ThinTriangles can leave the
 * vertex array alone and SimplifyMesh merely compacts it afterwards. Outdated queue entries are
 * not removed but recognised by their stamps.
 */
#include "game/content/MeshSimplify.h"

#include <algorithm>
#include <array>
#include <queue>
#include <unordered_map>

namespace figure {

namespace {

// The sum of squared distances to a set of planes, as a symmetric 4x4 matrix.
struct Quadric {
    // The upper half of the matrix; the d entries come from the plane offsets. The plane z = 0.5
    // (n = (0,0,1), d = -0.5) gives zz = 1, zd = -0.5, dd = 0.25, and Eval at z = 0.6 gives 0.36 -
    // 0.6 + 0.25 = 0.01, the square of 0.1.
    double xx = 0, xy = 0, xz = 0, xd = 0, yy = 0, yz = 0, yd = 0, zz = 0, zd = 0, dd = 0;
    void AddPlane(V3 n, float d) {
        xx += n.x * n.x, xy += n.x * n.y, xz += n.x * n.z, xd += n.x * d;
        yy += n.y * n.y, yz += n.y * n.z, yd += n.y * d;
        zz += n.z * n.z, zd += n.z * d, dd += double(d) * d;
    }
    void Add(const Quadric& o) {
        xx += o.xx, xy += o.xy, xz += o.xz, xd += o.xd, yy += o.yy, yz += o.yz, yd += o.yd, zz += o.zz, zd += o.zd, dd += o.dd;
    }
    double Eval(V3 p) const {
        const double x = p.x, y = p.y, z = p.z;
        return xx * x * x + 2 * xy * x * y + 2 * xz * x * z + 2 * xd * x + yy * y * y + 2 * yz * y * z + 2 * yd * y + zz * z * z +
               2 * zd * z + dd;
    }
};

struct Candidate {
    // Moving `from` onto `to`, with both ends' stamps as they were when queued. The comparison is
    // reversed by std::greater, so the cheapest comes out on top.
    double cost;
    uint32_t from, to, fromStamp, toStamp;
    bool operator>(const Candidate& o) const { return cost > o.cost; }
};

}  // namespace

namespace {

// The collapses themselves: `indices` comes back naming fewer of the vertices, which stay as they are.
void Collapse(const std::vector<V3>& pos, std::vector<uint32_t>& indices, float tolerance, float maxEdge) {
    const size_t n = pos.size(), faceCount = indices.size() / 3;
    std::vector<std::array<uint32_t, 3>> face(faceCount);
    std::vector<char> faceDead(faceCount, 0), vertexDead(n, 0), locked(n, 0);
    std::vector<std::vector<uint32_t>> around(n);
    std::vector<Quadric> q(n);
    std::vector<uint32_t> stamp(n, 0);
    auto normalOf = [&](const std::array<uint32_t, 3>& t) { return Cross(pos[t[1]] - pos[t[0]], pos[t[2]] - pos[t[0]]); };
    // Edges met by other than two triangles are borders or pinches: their vertices stay.
    std::unordered_map<uint64_t, int> edgeUse;
    // The same key for both directions of an edge: the smaller index goes in the high half, so 7-3
    // and 3-7 count together.
    auto key = [](uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a); };
    for (size_t f = 0; f < faceCount; ++f) {
        face[f] = {indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]};
        for (int k = 0; k < 3; ++k) {
            around[face[f][k]].push_back(uint32_t(f));
            ++edgeUse[key(face[f][k], face[f][(k + 1) % 3])];
        }
        const V3 nn = normalOf(face[f]);
        const float len = Length(nn);
        // A triangle without area has no normal and adds no plane, but its edges and faces are
        // already counted above.
        if (len < 1e-12f) continue;
        const V3 unit = nn * (1.0f / len);
        // With this offset, Dot(unit, p) + d is the signed distance of p from the triangle's
        // plane.
        const float d = -Dot(unit, pos[face[f][0]]);
        for (uint32_t v : face[f]) q[v].AddPlane(unit, d);
    }
    for (const auto& [k, uses] : edgeUse)
        if (uses != 2) locked[k >> 32] = locked[k & 0xffffffffu] = 1;

    auto neighbours = [&](uint32_t v, std::vector<uint32_t>& out) {
        out.clear();
        for (uint32_t f : around[v])
            for (uint32_t w : face[f])
                if (w != v && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    };
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> heap;
    // Squared, because the quadric sums squared distances: a tolerance of 0.002 gives a limit of
    // 0.000004.
    const double limit = double(tolerance) * tolerance;
    auto push = [&](uint32_t a, uint32_t b) {
        // A locked vertex may not move away, yet others may still be collapsed onto it.
        if (locked[a]) return;
        Quadric s = q[a];
        s.Add(q[b]);
        const double cost = std::max(0.0, s.Eval(pos[b]));
        if (cost <= limit) heap.push({cost, a, b, stamp[a], stamp[b]});
    };
    std::vector<uint32_t> ring, ringB;
    // Each edge is met from both of its ends, so both directions are offered and the cheaper one
    // surfaces first.
    for (uint32_t v = 0; v < n; ++v) {
        neighbours(v, ring);
        for (uint32_t w : ring) push(v, w);
    }

    // Checked when an edge is popped, not when queued, because earlier collapses may have changed
    // the triangles around it.
    auto collapsible = [&](uint32_t u, uint32_t v) {
        neighbours(u, ring);
        neighbours(v, ringB);
        int common = 0, shared = 0;
        for (uint32_t w : ring) common += std::find(ringB.begin(), ringB.end(), w) != ringB.end();
        for (uint32_t f : around[u]) shared += std::find(face[f].begin(), face[f].end(), v) != face[f].end();
        // Two triangles on the edge and no other common neighbour: the collapse keeps the surface a manifold.
        if (shared != 2 || common != 2) return false;
        for (uint32_t w : ring)
            if (Length(pos[w] - pos[v]) > maxEdge) return false;
        for (uint32_t f : around[u]) {
            auto t = face[f];
            if (std::find(t.begin(), t.end(), v) != t.end()) continue;
            const V3 before = normalOf(t);
            for (uint32_t& w : t)
                if (w == u) w = v;
            const V3 after = normalOf(t);
            const float la = Length(after), lb = Length(before);
            // 0.4 is a cosine: a triangle whose normal would turn by more than about 66 degrees
            // blocks the collapse.
            if (la < 1e-12f || Dot(after, before) < 0.4f * la * lb) return false;
            // No slivers: the triangle's area against its edges stays that of a usable triangle.
            const float e2 = Dot(pos[t[1]] - pos[t[0]], pos[t[1]] - pos[t[0]]) + Dot(pos[t[2]] - pos[t[1]], pos[t[2]] - pos[t[1]]) +
                             Dot(pos[t[0]] - pos[t[2]], pos[t[0]] - pos[t[2]]);
            // `la` is twice the area, so the ratio is 1 for an equilateral triangle (side 1: 0.866
            // * 3.4641 = 3, against 3 for e2). Below 0.2 the collapse is refused.
            if (la * 3.4641f < 0.2f * e2) return false;
        }
        return true;
    };

    while (!heap.empty()) {
        const Candidate c = heap.top();
        heap.pop();
        const uint32_t u = c.from, v = c.to;
        if (vertexDead[u] || vertexDead[v] || c.fromStamp != stamp[u] || c.toStamp != stamp[v]) continue;
        if (!collapsible(u, v)) continue;
        for (uint32_t f : around[u]) {
            auto& t = face[f];
            if (std::find(t.begin(), t.end(), v) != t.end()) {
                faceDead[f] = 1;
                // The list of u is skipped since the outer loop is walking it; it is cleared as a
                // whole afterwards.
                for (uint32_t w : t)
                    if (w != u) around[w].erase(std::remove(around[w].begin(), around[w].end(), f), around[w].end());
            } else {
                for (uint32_t& w : t)
                    if (w == u) w = v;
                around[v].push_back(f);
            }
        }
        around[u].clear();
        vertexDead[u] = 1;
        // The survivor also takes over u's planes, so later costs still measure against the
        // original surface and error can't creep in unnoticed.
        q[v].Add(q[u]);
        // This outdates v's queued edges, whose costs used the old quadric. The neighbours'
        // quadrics are unchanged, so their edges to other vertices stay valid.
        ++stamp[v];
        neighbours(v, ringB);
        const std::vector<uint32_t> next = ringB;
        for (uint32_t w : next) {
            push(v, w);
            push(w, v);
        }
    }

    indices.clear();
    for (size_t f = 0; f < faceCount; ++f)
        if (!faceDead[f]) indices.insert(indices.end(), face[f].begin(), face[f].end());
}

bool InRange(const std::vector<V3>& positions, const std::vector<uint32_t>& indices) {
    return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < positions.size(); });
}

}  // namespace

void ThinTriangles(const std::vector<V3>& positions, std::vector<uint32_t>& indices, float tolerance, float maxEdge) {
    // Not a mesh of these vertices: left as it is.
    if (InRange(positions, indices)) Collapse(positions, indices, tolerance, maxEdge);
}

void SimplifyMesh(std::vector<V3>& pos, std::vector<uint32_t>& indices, float tolerance, float maxEdge) {
    if (!InRange(pos, indices)) return;
    Collapse(pos, indices, tolerance, maxEdge);
    // New numbers are given in order of first use in `indices`; UINT32_MAX marks a vertex not met
    // yet. Those never met are dropped.
    std::vector<uint32_t> remap(pos.size(), UINT32_MAX);
    std::vector<V3> kept;
    for (uint32_t& w : indices) {
        if (remap[w] == UINT32_MAX) {
            remap[w] = uint32_t(kept.size());
            kept.push_back(pos[w]);
        }
        w = remap[w];
    }
    pos = std::move(kept);
}

}  // namespace figure
