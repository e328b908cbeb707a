#include "engine/scene3d/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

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
        if (!bones[i] || i >= sharedMesh->bindposes.size()) continue;
        out[i] = worldToMesh * bones[i]->localToWorldMatrix() * sharedMesh->bindposes[i];
    }
    return out;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out = sharedMesh ? *sharedMesh : Mesh{};
    if (!sharedMesh || sharedMesh->boneWeights.size() != sharedMesh->vertices.size()) return;
    auto mats = BoneMatrices();
    for (size_t v = 0; v < out.vertices.size(); ++v) {
        const BoneWeight& bw = sharedMesh->boneWeights[v];
        Vector3 p, n;
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            int b = bw.bone[k];
            float w = bw.weight[k];
            if (w <= 0 || b < 0 || static_cast<size_t>(b) >= mats.size() || !bones[b]) continue;
            p += mats[b].MultiplyPoint3x4(sharedMesh->vertices[v]) * w;
            if (v < sharedMesh->normals.size()) n += mats[b].MultiplyVector(sharedMesh->normals[v]) * w;
            total += w;
        }
        if (total <= 0) continue;
        out.vertices[v] = p / total;
        if (v < out.normals.size()) out.normals[v] = n.normalized();
    }
}

const Mesh& SkinnedMeshRenderer::skinnedMesh() {
    auto mats = BoneMatrices();
    bool same = sharedMesh && _bakedVersion == sharedMesh->version && mats.size() == _lastMatrices.size();
    for (size_t i = 0; same && i < mats.size(); ++i) same = mats[i].m == _lastMatrices[i].m;
    if (!same) {
        BakeMesh(_baked);
        _lastMatrices = std::move(mats);
        _bakedVersion = sharedMesh ? sharedMesh->version : 0;
    }
    return _baked;
}

}  // namespace engine
