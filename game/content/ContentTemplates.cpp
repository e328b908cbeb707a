#include "game/content/ContentTemplates.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/ImageCache.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/spline/SplinePath.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentPaths.h"
#include "game/content/FigureShape.h"
#include "game/content/PackCatalogData.h"
#include "game/content/PaintableSkin.h"
#include "game/content/VisitorFigure.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

std::shared_ptr<engine::Texture2D> Texture(const fs::path& contentDir, const std::string& key) {
    auto file = ContentPaths::Resolve(contentDir, key, "a tattoo design");
    // Through the shared cache: a design's pictures serve several templates (mask, sketch, outline).
    auto img = file ? engine::ImageCache::Get(*file) : nullptr;
    if (!img) return nullptr;
    return std::make_shared<engine::Texture2D>(engine::Image(*img), key);
}

std::shared_ptr<engine::Sprite> SpriteOf(const fs::path& contentDir, const std::string& key, float worldWidth) {
    auto tex = Texture(contentDir, key);
    if (!tex) return nullptr;
    const float ppu = tex->width() / worldWidth;
    return std::make_shared<engine::Sprite>(tex, engine::Rect(0, 0, float(tex->width()), float(tex->height())),
                                            engine::Vector2(0.5f, 0.5f), ppu, key);
}

// Sprites lie flat on the skin: the design plane is the local X-Z plane, like the paint surface.
void LayFlat(GameObject& g) { g.transform()->SetLocalEulerAngles({90, 0, 0}); }

engine::Vector3 OnPlane(const DesignData& d, engine::Vector2 designPoint) {
    auto p = d.ToLocal(designPoint);
    return {p.x, 0, p.y};
}

// How far the skin under a patch point may turn from the area's facing before the point is laid
// on the nearest skin of the area's parts instead.
constexpr float kPatchFacing = 0.2f;
constexpr unsigned kAllSkin = ~0u;

// The visitor's body part: the area's patch laid onto the figure's skin, in the space of the
// attachment point it is created under, so the painted texture sits where it was painted. Its
// texture runs left to right and bottom to top as seen facing the area, as on the work table.
// It is skinned with the body's own weights at each point (bones in skeleton order, bind poses of
// the rest skeleton), so it bends with the skin under it whichever bone carries the attachment.
std::shared_ptr<engine::Mesh> OnTheBody(bool girl, const AreaCatalogData::Area& area, engine::Vector2 size) {
    const figure::AreaFrame f = figure::FrameArea(girl, {area.at.x, area.at.y, area.at.z});
    const engine::Vector3 attach = VisitorFigure::AttachmentRest(girl, area.attach);
    // Only the body parts under the area's centre carry the patch: a hand or a forearm hanging
    // beside a hip or a thigh is other skin, not a place for its edge to wrap onto.
    const unsigned parts = figure::SkinPartsAt(girl, f.centre, figure::kPatchPartReach);
    const int cols = 14, rows = 14;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "BodyPart_" + std::to_string(area.area);
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float a = float(i) / cols, b = float(j) / rows;
            const figure::V3 q = f.centre + f.u * ((a - 0.5f) * size.x) + f.v * ((b - 0.5f) * size.y);
            // Straight down onto the skin; where the limb curves away from under the patch, onto
            // the nearest skin instead, so the patch wraps round it.
            // A hit is taken only on skin that faces the way the area does and lies near its plane.
            figure::V3 on = figure::NearestSkin(girl, q, parts);
            if (auto hit = figure::CastToSkin(girl, q + f.normal * 0.05f, f.normal * -1.0f, 0.08f, parts))
                if (figure::Dot(figure::SkinNormal(girl, *hit, parts), f.normal) > kPatchFacing) on = *hit;
            // Then out onto the whole skin, which bulges a little where parts blend into each other.
            on = figure::NearestSkin(girl, on, kAllSkin);
            const figure::V3 n = figure::SkinNormal(girl, on);
            const figure::V3 p = on + n * 0.0018f;
            mesh->vertices.push_back(engine::Vector3{p.x, p.y, p.z} - attach);
            mesh->normals.push_back({n.x, n.y, n.z});
            mesh->uv.push_back({a, b});
            const figure::SkinWeight w = figure::SkinWeights(girl, on);
            engine::BoneWeight bw;
            for (int k = 0; k < 4; ++k) {
                bw.bone[size_t(k)] = w.bone[size_t(k)];
                bw.weight[size_t(k)] = w.weight[size_t(k)];
            }
            mesh->boneWeights.push_back(bw);
        }
    // At rest the bones are unturned: mesh space is the attachment's place, a bone's space its own.
    for (const auto& bone : figure::Skeleton(girl))
        mesh->bindposes.push_back(engine::Matrix4x4::Translate(attach - engine::Vector3{bone.position.x, bone.position.y, bone.position.z}));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const uint32_t k = uint32_t(j * (cols + 1) + i);
            mesh->triangles.insert(mesh->triangles.end(), {k, k + cols + 1, k + 1, k + 1, k + cols + 1, k + cols + 2});
        }
    return mesh;
}

}  // namespace

void ContentTemplates::BuildBodyPart(GameObject& root, bool girl, const AreaCatalogData::Area& area, bool alternative,
                                     bool visitorPart) {
    // The alternative model is the larger stretch of skin a big tattoo needs.
    const float grow = alternative ? 1.5f : 1.0f;
    const engine::Vector2 size{area.size.x * grow, area.size.y * grow};
    const engine::Color tone = girl ? engine::Color(0.93f, 0.76f, 0.63f) : engine::Color(0.89f, 0.69f, 0.54f);
    auto* surface = root.AddComponent<engine::PaintSurface>();
    surface->SetPlane(size);
    auto* paintable = root.AddComponent<engine::PaintableTexture>();
    paintable->CreateTexture(kWorkTextureSize, kWorkTextureSize, tone, root.name());
    root.AddComponent<PaintableSkin>();
    GameObject* mesh = GameObject::Create("Skin", root.transform());
    engine::Renderer* renderer = nullptr;
    if (visitorPart) {
        // Its bones are bound by name when it is put on a visitor; unbound it stays as laid.
        auto* skinned = mesh->AddComponent<engine::SkinnedMeshRenderer>();
        skinned->sharedMesh = OnTheBody(girl, area, size);
        renderer = skinned;
    } else {
        LayFlat(*mesh);
        mesh->AddComponent<engine::MeshFilter>(engine::Mesh::SkinPatch(size.x, size.y, 0.0f, 12, 12));
        renderer = mesh->AddComponent<engine::MeshRenderer>();
    }
    auto material = std::make_shared<engine::Material>("Standard", (visitorPart ? "Visitor_" : "Work_") + root.name());
    material->SetMainTexture(paintable->texture());
    renderer->SetSharedMaterial(material);
    root.SetActive(false);  // shown when the game asks for it
}

void ContentTemplates::BuildOutline(GameObject& root, const DesignData& d, const fs::path& contentDir) {
    auto transparent = engine::Color(1, 1, 1, 0);
    if (d.outline.size() == 1) {
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->sprite = SpriteOf(contentDir, d.outline[0], d.worldSize);
        r->color = transparent;
        LayFlat(root);
        return;
    }
    for (size_t i = 0; i < d.outline.size(); ++i) {
        GameObject* part = GameObject::Create("Outline_" + std::to_string(i + 1), root.transform());
        LayFlat(*part);
        auto* r = part->AddComponent<engine::SpriteRenderer>();
        r->sprite = SpriteOf(contentDir, d.outline[i], d.worldSize);
        r->color = transparent;
    }
}

void ContentTemplates::BuildTattoo(GameObject& root, const DesignData& d, const fs::path& contentDir) {
    const float k = d.width > 0 ? d.worldSize / float(d.width) : 0.0f;
    const engine::Vector2 extent{d.worldSize, d.worldSize * float(d.height) / float(std::max(1, d.width))};
    GameObject* contour = GameObject::Create("Contour", root.transform());
    for (size_t i = 0; i < d.paths.size(); ++i) {
        const auto& p = d.paths[i];
        GameObject* g = GameObject::Create("Path_" + std::to_string(i + 1), contour->transform());
        auto* path = g->AddComponent<engine::SplinePath>();
        std::vector<engine::Vector3> pts;
        for (const auto& q : p.points) pts.push_back(OnPlane(d, q));
        path->SetPoints(std::move(pts));
        for (const auto& t : p.triggers) {
            std::string name = t.op;
            if (t.op == "radius") name += ":" + std::to_string(t.width * 0.5f * k);
            path->AddTrigger("contour", name, t.t, nullptr, engine::SplineTrigger::Direction::Forward, true);
        }
    }
    auto mask = [&](GameObject& g, const std::string& key) {
        auto* m = g.AddComponent<engine::PaintMask>();
        m->SetTexture(Texture(contentDir, key));
        m->SetProjected(true);
        m->SetWorldSize(extent);
        return m;
    };
    GameObject* outlineMask = GameObject::Create("OutlineMask", root.transform());
    if (!d.outline.empty()) mask(*outlineMask, d.outline[0]);
    GameObject* layers = GameObject::Create("Layers", root.transform());
    for (size_t i = 0; i < d.layers.size(); ++i) {
        const auto& L = d.layers[i];
        GameObject* g = GameObject::Create("Layer_" + std::to_string(i + 1), layers->transform());
        g->transform()->SetLocalPosition(OnPlane(d, L.start));
        GameObject* maskObject = GameObject::Create("InternalMask", g->transform());
        auto* m = mask(*maskObject, L.mask);
        // The mask is centred on the design, not on the layer's start.
        maskObject->transform()->SetLocalPosition(engine::Vector3(0, 0, 0) - OnPlane(d, L.start));
        maskObject->SetActive(false);
        const std::vector<std::string> regions = L.parts.empty() ? std::vector<std::string>{L.mask}
                                                                  : std::vector<std::string>{L.parts[0].mask, L.parts[1].mask};
        for (size_t r = 0; r < regions.size(); ++r) {
            GameObject* counterObject = GameObject::Create("Counter_" + std::to_string(r + 1), g->transform());
            auto* counter = counterObject->AddComponent<engine::ChangeCounter>();
            if (regions[r] == L.mask) counter->SetRegionMask(m);
            else counter->SetRegionTexture(Texture(contentDir, regions[r]));
            counter->threshold = L.share;
            counterObject->SetActive(i == 0);  // only the first layer measures from the start
        }
        GameObject* sketch = GameObject::Create("Sketch", g->transform());
        sketch->transform()->SetLocalPosition(engine::Vector3(0, 0.0005f, 0) - OnPlane(d, L.start));
        LayFlat(*sketch);
        auto* sr = sketch->AddComponent<engine::SpriteRenderer>();
        sr->sprite = SpriteOf(contentDir, L.sketches.empty() ? L.mask : L.sketches[0], d.worldSize);
        sr->color = engine::Color(1, 1, 1, 0);
        if (L.sketches.size() > 1) {
            GameObject* second = GameObject::Create("Sketch_2", sketch->transform());
            auto* sr2 = second->AddComponent<engine::SpriteRenderer>();
            sr2->sprite = SpriteOf(contentDir, L.sketches[1], d.worldSize);
            sr2->color = engine::Color(1, 1, 1, 0);
        }
    }
    root.SetActive(false);  // the tattoo stage activates the instance
}

void ContentTemplates::MatchSkin(engine::PaintableTexture& paintable, const engine::Image& skin) {
    if (skin.empty() || !paintable.texture()) return;
    // The band of plain skin the figure's body samples (the face, lips and nails lie elsewhere).
    double sum[3] = {0, 0, 0};
    const int y0 = skin.height * 3 / 10, y1 = std::max(y0 + 1, skin.height * 55 / 100);
    size_t n = 0;
    for (int y = y0; y < y1 && y < skin.height; ++y)
        for (int x = 0; x < skin.width; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += skin.pixels[(size_t(y) * skin.width + x) * 4 + c];
    if (n == 0) return;
    const engine::Color tone(float(sum[0] / n / 255.0), float(sum[1] / n / 255.0), float(sum[2] / n / 255.0), 1.0f);
    paintable.texture()->Fill(tone);
    paintable.texture()->MarkAllDirty();
    paintable.KeepCurrentAsInitial();
}

int ContentTemplates::Register(const fs::path& contentDir) {
    int count = 0;
    auto areas = AreaCatalogData::LoadFile(contentDir / ContentKeys::AreaCatalog());
    if (areas) {
        for (bool girl : {false, true})
            for (const auto& a : girl ? areas->girl : areas->boy) {
                auto reg = [&](const std::string& key, bool alternative, bool visitorPart) {
                    engine::Assets::RegisterTemplate(key, [girl, a, alternative, visitorPart](GameObject& root) {
                        BuildBodyPart(root, girl, a, alternative, visitorPart);
                    });
                    ++count;
                };
                reg(ContentKeys::WorkModel(girl, a.area, false), false, false);
                if (a.alternative) reg(ContentKeys::WorkModel(girl, a.area, true), true, false);
                reg(ContentKeys::VisitorBodyPart(girl, a.area), false, true);
            }
    }
    auto catalog = PackCatalogData::LoadFile(contentDir / ContentKeys::PackCatalog());
    if (catalog) {
        std::map<std::string, std::shared_ptr<DesignData>> designs;
        for (const auto& p : catalog->packs)
            for (const auto& t : p.tattoos) {
                auto [known, fresh] = designs.try_emplace(t.designData);
                auto& d = known->second;
                if (fresh)  // a design that cannot be read is reported once, not for each tattoo
                    if (auto file = ContentPaths::Resolve(contentDir, t.designData, "the tattoo catalogue")) d = DesignData::LoadFile(*file);
                if (!d) continue;
                std::shared_ptr<const DesignData> design = d;
                engine::Assets::RegisterTemplate(t.templateKey, [design, contentDir](GameObject& root) { BuildTattoo(root, *design, contentDir); });
                engine::Assets::RegisterTemplate(t.outlineKey, [design, contentDir](GameObject& root) { BuildOutline(root, *design, contentDir); });
                count += 2;
            }
    }
    for (bool girl : {true, false}) {
        VisitorFigure::LoadMeshes(contentDir.string(), girl);
        engine::Assets::RegisterTemplate(ContentKeys::VisitorTemplate(girl), [girl](GameObject& root) { VisitorFigure::Build(root, girl); });
        ++count;
    }
    if (!areas || !catalog) engine::Log::Error("Content templates: the generated content in {} is missing or broken; build the content target", contentDir.string());
    return count;
}

std::optional<engine::Vector2> ContentTemplates::PatchUnder(const engine::Transform* workPlace) {
    if (!workPlace) return std::nullopt;
    // The newest first: a model replaced by a second confirmation lingers until the frame's end.
    for (size_t i = workPlace->childCount(); i-- > 0;) {
        engine::GameObject* child = workPlace->GetChild(i)->gameObject();
        if (!child->GetComponent<engine::PaintableTexture>()) continue;
        const auto* surface = child->GetComponent<engine::PaintSurface>();
        if (!surface || surface->shape() != engine::PaintSurface::Shape::Plane) continue;
        const engine::Vector3 s = child->transform()->lossyScale();
        return engine::Vector2{surface->size().x * std::abs(s.x), surface->size().y * std::abs(s.z)};
    }
    return std::nullopt;
}
