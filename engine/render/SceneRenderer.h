#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class Camera;
class Texture2D;
class GameObject;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleSystem;

// Draws the 3D part of a frame: for each enabled camera (in depth order) its clear, the lit
// meshes, then sprites and particles back to front.
class SceneRenderer {
public:
    SceneRenderer(const char* glslHeader, GpuTextures& textures);
    // Draws into the viewport (x, y, width, height) of the current framebuffer.
    void Render(int x, int y, int width, int height);
    int drawCalls() const { return _drawCalls; }
    // Mesh triangles drawn in the last Render.
    size_t triangles() const { return _triangles; }
    // Full detail: every mesh with all its triangles (pictures kept as photos). Otherwise a mesh
    // with coarser triangles draws them where they stray from its full surface by no more than
    // kMaxCoarseStrayPixels on screen.
    void SetFullDetail(bool full) { _fullDetail = full; }
    bool fullDetail() const { return _fullDetail; }
    static constexpr float kMaxCoarseStrayPixels = 1.5f;

private:
    struct Drawables {
        std::vector<MeshRenderer*> meshes;
        std::vector<SkinnedMeshRenderer*> skinned;
        std::vector<SpriteRenderer*> sprites;
        std::vector<ParticleSystem*> particles;
    };
    void Collect(GameObject* go, Drawables& out);
    void DrawCamera(Camera& cam, const Drawables& d, int width, int height);

    GpuTextures& _textures;
    GpuMeshes _meshes;
    // Where a lit program takes its values, looked up once.
    struct LitProgram {
        GpuProgram program;
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, texture = -1;
        int model = -1, color = -1, uvTransform = -1;
        LitProgram(const char* header, const char* vertex, const char* fragment, const char* what);
    };
    LitProgram _lit;
    LitProgram _litPlain;  // for meshes without a texture
    GpuProgram _unlit;
    QuadBatch _batch;
    std::shared_ptr<Texture2D> _particleTexture;
    int _drawCalls = 0;
    size_t _triangles = 0;
    bool _fullDetail = false;
};

}  // namespace engine
