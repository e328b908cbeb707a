/*
 * Walks the active scene and the persistent one once per frame, sorts what it finds into meshes,
 * skinned meshes, sprites and particles, and draws those lists through each camera in depth order.
 * For a camera, meshes are culled against the view, given a level of detail and drawn opaque
 * first, then blended. Sprites and particles follow as one sorted list of quads through the batch,
 * tested against the meshes' depth without writing their own. The GL state set by one step is
 * assumed by the next, so the order of the steps and the resets between them matter.
 */
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Shaders.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"

namespace engine {

namespace {

float Determinant(const Matrix4x4& a) {
    // Determinant of the 3x3 block left by three columns and three rows, in that argument order;
    // the sum below expands along row 0.
    auto d3 = [&](int c0, int c1, int c2, int r0, int r1, int r2) {
        return a(r0, c0) * (a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) -
               a(r0, c1) * (a(r1, c0) * a(r2, c2) - a(r1, c2) * a(r2, c0)) +
               a(r0, c2) * (a(r1, c0) * a(r2, c1) - a(r1, c1) * a(r2, c0));
    };
    return a(0, 0) * d3(1, 2, 3, 1, 2, 3) - a(0, 1) * d3(0, 2, 3, 1, 2, 3) + a(0, 2) * d3(0, 1, 3, 1, 2, 3) -
           a(0, 3) * d3(0, 1, 2, 1, 2, 3);
}

// False when the box (in the space `mvp` maps to clip space) lies wholly outside one side of
// the view volume. `nearestW` is the smallest clip w of its corners (its nearest depth under a
// perspective; 1 under an orthographic projection).
bool InFrustum(const Matrix4x4& mvp, Vector3 lo, Vector3 hi, float& nearestW) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    nearestW = INFINITY;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 takes hi.x, lo.y and hi.z.
        const Vector3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        float c[4];
        for (int r = 0; r < 4; ++r) c[r] = mvp(r, 0) * p.x + mvp(r, 1) * p.y + mvp(r, 2) * p.z + mvp(r, 3);
        nearestW = std::min(nearestW, c[3]);
        // Comparing with w instead of dividing by it needs no special case for corners at or
        // behind the camera, where w is zero or negative.
        outside[0] += c[0] < -c[3];
        outside[1] += c[0] > c[3];
        outside[2] += c[1] < -c[3];
        outside[3] += c[1] > c[3];
        outside[4] += c[2] < -c[3];
        outside[5] += c[2] > c[3];
    }
    // Rejects only when all eight corners fail the same side. A box near a corner of the view may
    // pass unseen, which costs a draw but loses nothing visible.
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

// The largest factor by which `model` stretches a length.
float LargestScale(const Matrix4x4& model) {
    // Each column's length is the stretch along one model axis. A scale of (1, 3, 2) gives squares
    // 1, 9 and 4, hence 3.
    float most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, model(0, c) * model(0, c) + model(1, c) * model(1, c) + model(2, c) * model(2, c));
    return std::sqrt(most);
}

}  // namespace

// Locations are looked up once here rather than per draw. GL ignores a uniform set at location -1,
// so a program may lack some of these names.
SceneRenderer::LitProgram::LitProgram(const char* header, const char* vertex, const char* fragment, const char* what)
    : program(header, vertex, fragment, what),
      viewProjection(program.Uniform("uViewProjection")),
      lightDirection(program.Uniform("uLightDirection")),
      lightColor(program.Uniform("uLightColor")),
      ambient(program.Uniform("uAmbient")),
      texture(program.Uniform("uTexture")),
      model(program.Uniform("uModel")),
      color(program.Uniform("uColor")),
      uvTransform(program.Uniform("uUvTransform")) {}

SceneRenderer::SceneRenderer(const char* header, GpuTextures& textures)
    : _textures(textures),
      _lit(header, (std::string(shaders::kVertexLight) + shaders::kLitVertex).c_str(), shaders::kLitFragment, "lit"),
      _litPlain(header, (std::string(shaders::kVertexLight) + shaders::kLitPlainVertex).c_str(), shaders::kLitPlainFragment,
                "lit plain"),
      _unlit(header, shaders::kUnlitVertex, shaders::kUnlitFragment, "unlit") {
    // A soft round dot for particles.
    const int n = 32;
    _particleTexture = std::make_shared<Texture2D>(n, n, "Particle");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so the
            // dot is symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Smooths the linear falloff: 0.5 stays 0.5 but 0.25 drops to about 0.16, and alpha
            // reaches zero at the rim, hiding the quad's corners.
            _particleTexture->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
}

void SceneRenderer::Collect(GameObject* go, Drawables& out) {
    // Returning here skips the children too, so an inactive object hides its whole subtree.
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* m = dynamic_cast<MeshRenderer*>(comp)) out.meshes.push_back(m);
        else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(comp)) out.skinned.push_back(s);
        else if (auto* sp = dynamic_cast<SpriteRenderer*>(comp)) out.sprites.push_back(sp);
        else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) out.particles.push_back(p);
    }
    // Parents come before their children; this is the scene order that the mesh lists keep and the
    // stable sort falls back on for ties.
    for (size_t i = 0; i < go->childCount(); ++i) Collect(go->child(i), out);
}

void SceneRenderer::Render(int x, int y, int width, int height) {
    // Before drawing: copies of meshes that died since the last frame are kept by content, so
    // the equal meshes of a scene just built take them over.
    _meshes.Collect();
    _drawCalls = 0;
    _triangles = 0;
    _batch.ResetStats();
    Drawables d;
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::DontDestroyOnLoadScene()})
        if (s)
            for (GameObject* root : s->GetRootGameObjects()) Collect(root, d);
    auto cams = Camera::allCameras();
    // Lower depths draw first and higher ones over them; equal depths keep the order of the camera
    // list.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);  // clears stay inside the viewport
    glScissor(x, y, width, height);
    if (cams.empty()) {
        glClearColor(0.08f, 0.07f, 0.09f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cams) DrawCamera(*cam, d, width, height);
    glDisable(GL_SCISSOR_TEST);
    // The batch counts across all cameras since ResetStats, so its total is added once, after the
    // loop.
    _drawCalls += _batch.drawCalls();
}

void SceneRenderer::DrawCamera(Camera& cam, const Drawables& d, int width, int height) {
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        Color c = cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        // Keeps the colours of earlier cameras, so this one draws over them. Flags other than
        // these two clear nothing.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Matrix4x4 projection = cam.projectionMatrix();
    Matrix4x4 vp = projection * cam.worldToCameraMatrix();
    // Pixels a unit length covers at clip depth w = 1 (divide by w for a perspective).
    const float pixelsPerUnit = std::max(std::abs(projection(0, 0)) * static_cast<float>(width),
                                         std::abs(projection(1, 1)) * static_cast<float>(height)) * 0.5f;

    // One directional light (the brightest) plus ambient light.
    Vector3 lightDir{0.3f, -0.6f, 0.7f};
    Color lightColor{0.75f, 0.72f, 0.68f, 1};
    float best = -1;
    for (Light* l : Light::All()) {
        // Of equally bright lights the first wins; with no directional light the defaults above
        // remain.
        if (l->type != LightType::Directional || l->intensity <= best) continue;
        best = l->intensity;
        lightDir = l->transform()->forward();
        lightColor = l->color * l->intensity;
    }
    lightDir = lightDir.normalized();

    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass, or a coplanar layer drawn after its base would be rejected.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (_lit.program.valid()) {
        // The plain program stands in for untextured meshes only when it built.
        const bool plainOk = _litPlain.program.valid();
        // Uniforms belong to a program, so both get the camera and light values now and a switch
        // between them later needs only glUseProgram.
        for (LitProgram* p : {&_lit, &_litPlain}) {
            if (!p->program.valid()) continue;
            glUseProgram(p->program.id());
            glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, vp.m.data());
            glUniform3f(p->lightDirection, lightDir.x, lightDir.y, lightDir.z);
            glUniform3f(p->lightColor, lightColor.r, lightColor.g, lightColor.b);
            glUniform3f(p->ambient, 0.5f, 0.47f, 0.47f);
            if (p->texture >= 0) glUniform1i(p->texture, 0);
        }
        const LitProgram* current = nullptr;
        unsigned bound = 0;
        glActiveTexture(GL_TEXTURE0);
        // Everything in view, in scene order: opaque surfaces first (no blending), then the
        // translucent ones over them, each group keeping its order (coplanar layers such as a
        // painted patch over the body rely on it).
        struct MeshDraw {
            const GpuMeshes::Buffers* b;
            Matrix4x4 model;
            Material* m;
            bool cull;
            bool frontCcw;
            int count;     // indices drawn
            size_t first;  // where in the index buffer they start (bytes)
        };
        std::vector<MeshDraw> opaque, blended;
        auto add = [&](const Mesh& mesh, const std::shared_ptr<Mesh>& owner, Renderer& r, const Matrix4x4& model,
                       const Mesh* surfaceOf) {
            const GpuMeshes::Buffers* b = _meshes.Get(mesh, owner, surfaceOf);
            if (!b) return;
            const Matrix4x4 mvp = vp * model;
            float nearestW = 0;
            if (!InFrustum(mvp, b->boundsMin, b->boundsMax, nearestW)) return;
            // Model-space error times scale and pixels per unit, over the nearest depth, is the
            // worst shift on screen: 0.01 * 2 * 1000 / 10 is 2 pixels. A nearestW of zero or less
            // means the box reaches the camera plane, where no such bound exists, so full detail
            // is used.
            const bool coarse = !_fullDetail && b->coarseCount > 0 && nearestW > 0 &&
                                b->coarseError * LargestScale(model) * pixelsPerUnit / nearestW <= kMaxCoarseStrayPixels;
            Material* m = r.hasInstanceMaterial() ? r.material() : r.sharedMaterial().get();
            bool texOpaque = true;
            // Asking here also uploads the texture before the draw loop. An upload binds textures
            // itself, which would make the loop's record of the bound one wrong.
            if (m) _textures.Get(m->mainTexture(), texOpaque);
            const bool see = !m || (m->color().a >= 0.999f && texOpaque && m->renderQueue < 2500);
            // A negative determinant mirrors the mesh and reverses its winding on screen. Taking
            // it from mvp counts a negative scale, the camera and the projection together.
            const bool flips = Determinant(mvp) < 0;
            // Only closed meshes cull back faces; open ones show both sides. The coarse indices
            // lie behind the full ones in the same buffer, so with 300 full indices they start at
            // byte 1200.
            MeshDraw d{b, model, m, b->closed, (b->outward > 0) == flips, coarse ? b->coarseCount : b->indexCount,
                       coarse ? static_cast<size_t>(b->indexCount) * sizeof(uint32_t) : 0};
            (see ? opaque : blended).push_back(d);
        };
        for (MeshRenderer* r : d.meshes) {
            auto* f = r->GetComponent<MeshFilter>();
            if (!f || !f->sharedMesh) continue;
            add(*f->sharedMesh, f->sharedMesh, *r, r->transform()->localToWorldMatrix(), nullptr);
        }
        for (SkinnedMeshRenderer* r : d.skinned) {
            if (!r->sharedMesh) continue;
            // The baked mesh is in the renderer's own space, bones applied.
            const Mesh& baked = r->bones.empty() ? *r->sharedMesh : r->skinnedMesh();
            // A baked mesh is passed without an owner; surfaceOf names the shared mesh it was
            // deformed from.
            add(baked, r->bones.empty() ? r->sharedMesh : nullptr, *r, r->transform()->localToWorldMatrix(), r->sharedMesh.get());
        }
        // These must match the GL state set above, since draw only issues a change when a mesh
        // differs from them.
        bool culling = false, blending = true;
        auto draw = [&](const MeshDraw& d, bool blend) {
            if (blend != blending) {
                blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                blending = blend;
            }
            if (d.cull != culling) {
                d.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
                culling = d.cull;
            }
            // Set for every culled mesh, because mirrored and unmirrored ones may alternate.
            if (d.cull) glFrontFace(d.frontCcw ? GL_CCW : GL_CW);
            Material* m = d.m;
            Color col = m ? m->color() : Color::white();
            const unsigned texId = _textures.Get(m ? m->mainTexture() : nullptr);
            // The white texture means there is nothing to sample, so the plain program can draw
            // the mesh.
            const LitProgram* want = plainOk && texId == _textures.white() ? &_litPlain : &_lit;
            if (want != current) {
                glUseProgram(want->program.id());
                current = want;
            }
            glUniformMatrix4fv(want->model, 1, GL_FALSE, d.model.m.data());
            glUniform4f(want->color, col.r, col.g, col.b, col.a);
            if (want == &_lit) {
                if (texId != bound) {
                    glBindTexture(GL_TEXTURE_2D, texId);
                    bound = texId;
                }
                Vector2 sc = m ? m->mainTextureScale : Vector2{1, 1}, of = m ? m->mainTextureOffset : Vector2{};
                // With scale 1 and offset 0 this is (1, -1, 0, 1): v = 0 goes to 1, the image's
                // last row, and v = 1 to 0, its first.
                glUniform4f(want->uvTransform, sc.x, -sc.y, of.x, 1.0f - of.y);  // images are stored top row first
            }
            glBindVertexArray(d.b->vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(d.first));
            ++_drawCalls;
            _triangles += static_cast<size_t>(d.count / 3);
        };
        glCullFace(GL_BACK);
        for (const MeshDraw& m : opaque) draw(m, false);
        for (const MeshDraw& m : blended) draw(m, true);
        // Sprites below may be mirrored by their transforms, so culling must be off, and they need
        // blending even if the last mesh drew without it.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glEnable(GL_BLEND);
        glBindVertexArray(0);
    }

    // Sprites and particles: back to front, after the sorting order.
    struct Item {
        int order;
        float depth;
        SpriteRenderer* sprite;
        ParticleSystem* particles;
    };
    std::vector<Item> items;
    Vector3 camPos = cam.transform()->position();
    Vector3 camFwd = cam.transform()->forward();
    for (SpriteRenderer* s : d.sprites)
        if (s->sprite) items.push_back({s->sortingOrder, Vector3::Dot(s->transform()->position() - camPos, camFwd), s, nullptr});
    // A particle system sorts as a whole by its own position, at order 0; its particles are not
    // sorted among themselves.
    for (ParticleSystem* p : d.particles)
        if (p->particleCount() > 0) items.push_back({0, Vector3::Dot(p->transform()->position() - camPos, camFwd), nullptr, p});
    // Order outranks distance: order 0 at depth 2 draws before order 1 at depth 9. Within an order
    // the farther item goes first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    // Quads are still hidden by nearer meshes but leave no depth, so a transparent edge cannot cut
    // holes in quads drawn later.
    glDepthMask(GL_FALSE);
    _batch.Begin(&_unlit, vp);
    Vector3 right = cam.transform()->right(), up = cam.transform()->up();
    for (const Item& it : items) {
        if (it.sprite) {
            SpriteRenderer& s = *it.sprite;
            const Sprite& sp = *s.sprite;
            Vector2 size = s.size();
            Vector2 piv = sp.pivot();
            // The pivot is a fraction of the size: width 2 with pivot 0.5 runs from -1 to 1.
            float x0 = -piv.x * size.x, x1 = x0 + size.x, y0 = -piv.y * size.y, y1 = y0 + size.y;
            Matrix4x4 m = s.transform()->localToWorldMatrix();
            Vector3 c[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                            m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
            float tw = sp.texture() ? static_cast<float>(sp.texture()->width()) : 1;
            float th = sp.texture() ? static_cast<float>(sp.texture()->height()) : 1;
            float u0 = sp.rect().x / tw, u1 = (sp.rect().x + sp.rect().width) / tw;
            // The rectangle counts from the image's top row: y 32 and height 64 in a 128-high
            // texture give 0.25 and 0.75.
            float vTop = sp.rect().y / th, vBottom = (sp.rect().y + sp.rect().height) / th;
            // Flipping swaps texture coordinates only, so the corners stay put around the pivot.
            if (s.flipX) std::swap(u0, u1);
            if (s.flipY) std::swap(vTop, vBottom);
            float uv[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
            Material* mat = s.sharedMaterial().get();
            Color tint = s.color * (mat ? mat->color() : Color::white());
            _batch.Quad(_textures.Get(sp.texture()), c, uv, tint);
        } else {
            float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
            unsigned tex = _textures.Get(_particleTexture);
            for (const Particle& p : it.particles->particles()) {
                float h = p.size * 0.5f;
                // Built from the camera's right and up axes, so every particle faces the camera.
                Vector3 c[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                                p.position + right * h + up * h, p.position - right * h + up * h};
                _batch.Quad(tex, c, uv, p.color);
            }
        }
    }
    // The last quads are still queued and must be drawn before depth writes return.
    _batch.Flush();
    // Depth clears obey this mask too, so leaving it off would make the next camera's clear do
    // nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
