/*
 * Deforms a mesh on the CPU by blending bone matrices per vertex. Binding stores, for each bone,
 * the matrix from mesh space to that bone's space; later each bone's current placement is combined
 * with it. skinnedMesh() compares the resulting matrices and the mesh version with those of the
 * last bake, and deforms again only on a difference.
 */
#include "engine/scene3d/SkinnedMeshRenderer.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Right after binding, each bone's combined matrix comes to identity, apart from rounding, so the
// mesh keeps its shape. The poses are written into the shared mesh and so affect other renderers
// that use it.
void SkinnedMeshRenderer::BindToCurrentPose() {
    if (!sharedMesh) return;
    Matrix4x4 meshToWorld = transform()->localToWorldMatrix();
    sharedMesh->bindposes.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        sharedMesh->bindposes[i] = bones[i] ? bones[i]->worldToLocalMatrix() * meshToWorld : Matrix4x4::identity();
    sharedMesh->MarkChanged();
}

std::vector<Matrix4x4> SkinnedMeshRenderer::BoneMatrices() const {
    // Mesh space -> bone space at bind time -> world now -> this renderer's space now.
    std::vector<Matrix4x4> out(bones.size(), Matrix4x4::identity());
    if (!sharedMesh) return out;
    Matrix4x4 worldToMesh = transform()->worldToLocalMatrix();
    for (size_t i = 0; i < bones.size(); ++i) {
        // A missing bone, or one without a bind pose, keeps the identity matrix.
        if (!bones[i] || i >= sharedMesh->bindposes.size()) continue;
        out[i] = worldToMesh * bones[i]->localToWorldMatrix() * sharedMesh->bindposes[i];
    }
    return out;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out = sharedMesh ? *sharedMesh : Mesh{};
    Deform(out);
}

void SkinnedMeshRenderer::Deform(Mesh& out) const {
    if (!sharedMesh || sharedMesh->boneWeights.size() != sharedMesh->vertices.size()) return;
    const auto mats = BoneMatrices();
    const auto& src = sharedMesh->vertices;
    const auto& srcN = sharedMesh->normals;
    for (size_t v = 0; v < src.size(); ++v) {
        const BoneWeight& bw = sharedMesh->boneWeights[v];
        Vector3 p, n;
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            int b = bw.bone[k];
            float w = bw.weight[k];
            // The range check comes before bones[b] is read; mats has one entry per bone, so it
            // bounds both.
            if (w <= 0 || b < 0 || static_cast<size_t>(b) >= mats.size() || !bones[b]) continue;
            p += mats[b].MultiplyPoint3x4(src[v]) * w;
            if (v < srcN.size()) n += mats[b].MultiplyVector(srcN[v]) * w;
            total += w;
        }
        // Restores the source vertex, because `out` may still hold the position from an earlier
        // bake.
        if (total <= 0) {
            out.vertices[v] = src[v];
            if (v < out.normals.size() && v < srcN.size()) out.normals[v] = srcN[v];
            continue;
        }
        // Dividing by the weight actually used makes up for skipped bones: with 0.5 and 0.3 left,
        // the sum is divided by 0.8 and the vertex is not pulled towards the origin.
        out.vertices[v] = p / total;
        if (v < out.normals.size()) out.normals[v] = n.normalized();
    }
}

const Mesh& SkinnedMeshRenderer::skinnedMesh() {
    // Shared by all renderers, so two bakes do not get the same number. The first bake gets 1 +
    // 2^40, far above a small counter value.
    static std::atomic<uint64_t> serial{1};
    auto mats = BoneMatrices();
    const bool sameMesh = sharedMesh && _bakedVersion == sharedMesh->version && _baked.vertices.size() == sharedMesh->vertices.size();
    bool same = sameMesh && mats.size() == _lastMatrices.size();
    for (size_t i = 0; same && i < mats.size(); ++i) same = mats[i].m == _lastMatrices[i].m;
    if (!same) {
        // Bones moved over the same mesh: only positions and normals change.
        if (sameMesh) Deform(_baked);
        else BakeMesh(_baked);
        _lastMatrices = std::move(mats);
        _bakedVersion = sharedMesh ? sharedMesh->version : 0;
        // A new version for every bake, so GPU copies of the deformed mesh follow the bones.
        _baked.version = serial.fetch_add(1) + (uint64_t{1} << 40);
    }
    return _baked;
}

}  // namespace engine
