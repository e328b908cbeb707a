#include "game/stages/tattoo/TattooTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/spline/SplinePath.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentPaths.h"
#include "game/content/ContentTemplates.h"
#include "game/content/PackCatalogData.h"
#include "game/stages/tattoo/Tattoo.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// The union of the colour layers' masks: where any layer is to be painted.
std::shared_ptr<engine::Texture2D> UnionOfLayers(GameObject& root) {
    std::shared_ptr<engine::Texture2D> out;
    for (engine::PaintMask* m : root.GetComponentsInChildren<engine::PaintMask>(true)) {
        if (m->gameObject()->name() != "InternalMask" || !m->texture()) continue;
        const engine::Texture2D& t = *m->texture();
        if (!out) out = engine::Texture2D::Create(t.width(), t.height(), engine::Color(0, 0, 0, 0), root.name() + "_Layers");
        if (t.width() != out->width() || t.height() != out->height()) continue;
        // Byte by byte: white where the layer's alpha beats what the union holds so far.
        const std::vector<uint8_t>& in = t.image().pixels;
        std::vector<uint8_t>& px = out->mutableImage().pixels;
        for (size_t i = 0; i + 3 < in.size() && i + 3 < px.size(); i += 4)
            if (in[i + 3] > px[i + 3]) {
                px[i] = px[i + 1] = px[i + 2] = 255;
                px[i + 3] = in[i + 3];
            }
        out->MarkAllDirty();
    }
    return out;
}

// The contour's points are the corners of the outline's polyline; a smooth curve through the
// corners alone would cut them and leave the outline mask. Points every `spacing` along each
// segment keep the curve on the line, corners included, and its length (on which the triggers'
// positions are measured) that of the polyline.
void FollowPolyline(engine::SplinePath& path, float spacing) {
    const auto& in = path.localPoints();
    if (in.size() < 2 || !(spacing > 0)) return;
    std::vector<engine::Vector3> out;
    out.push_back(in[0]);
    for (size_t i = 1; i < in.size(); ++i) {
        const engine::Vector3 a = in[i - 1], b = in[i];
        const int steps = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / spacing)));
        for (int k = 1; k <= steps; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / steps));
    }
    path.SetResolution(4);
    path.SetPoints(std::move(out));
}

}  // namespace

void TattooTemplates::Build(GameObject& root, const DesignData& design, const fs::path& contentDir,
                            const std::vector<Installer>& installers) {
    ContentTemplates::BuildTattoo(root, design, contentDir);
    auto* tattoo = root.AddComponent<Tattoo>();
    tattoo->_isDoubleTattoo = design.isDouble;
    tattoo->_designExtent = {design.worldSize, design.worldSize * float(design.height) / float(std::max(1, design.width))};
    const float k = design.width > 0 ? design.worldSize / float(design.width) : 0.0f;
    if (design.lineWidth > 0 && k > 0) tattoo->_lineRadius = design.lineWidth * 0.5f * k;

    if (engine::Transform* contour = root.transform()->Find("Contour")) {
        for (size_t i = 0; i < contour->childCount(); ++i)
            if (auto* path = contour->GetChild(i)->gameObject()->GetComponent<engine::SplinePath>()) {
                FollowPolyline(*path, design.worldSize / 128);
                tattoo->_paths.push_back(path);
            }
    }
    if (tattoo->_paths.empty())
        engine::Log::Warning("Tattoo template '{}' has no contour path; its contour step will end at once", design.id);

    if (engine::Transform* outline = root.transform()->Find("OutlineMask")) {
        tattoo->_outlineMask = outline->gameObject()->GetComponent<engine::PaintMask>();
        if (!tattoo->_outlineMask) {
            // Without its mask the contour brush would paint its full disc wherever it goes.
            engine::Log::Warning("Tattoo template '{}' has no outline mask; the contour line is drawn unmasked", design.id);
        }
    }

    // The painting counter the stage progress bar reads, over every colour layer; measuring only
    // in the paint step.
    GameObject* region = GameObject::Create("PaintingCounterRegion", root.transform());
    region->SetActive(false);  // a region only: it must never gate a brush
    if (auto layers = UnionOfLayers(root)) {
        auto* mask = region->AddComponent<engine::PaintMask>();
        mask->SetTexture(layers);
        mask->SetProjected(true);
        mask->SetWorldSize(tattoo->_designExtent);
        GameObject* counterObject = GameObject::Create("PaintingCounter", root.transform());
        auto* counter = counterObject->AddComponent<engine::ChangeCounter>();
        counter->SetRegionMask(mask);
        counterObject->SetActive(false);
        tattoo->_changeCounter = counter;
    }

    for (const auto& install : installers)
        if (install) install(root, design);
}

int TattooTemplates::Register(std::vector<Installer> installers) {
    return Register(engine::Application::contentPath(), std::move(installers));
}

int TattooTemplates::Register(const fs::path& contentDir, std::vector<Installer> installers) {
    auto catalog = PackCatalogData::LoadFile(contentDir / ContentKeys::PackCatalog());
    if (!catalog) {
        engine::Log::Warning("TattooTemplates: no pack catalogue under {}; no tattoo template has the game's components",
                             contentDir.string());
        return 0;
    }
    auto shared = std::make_shared<const std::vector<Installer>>(std::move(installers));
    std::map<std::string, std::shared_ptr<DesignData>> designs;
    int count = 0;
    for (const auto& pack : catalog->packs)
        for (const auto& t : pack.tattoos) {
            auto [known, fresh] = designs.try_emplace(t.designData);
            auto& d = known->second;
            if (fresh)  // a design that cannot be read is reported once, not for each tattoo
                if (auto file = ContentPaths::Resolve(contentDir, t.designData, "the tattoo catalogue")) d = DesignData::LoadFile(*file);
            if (!d) continue;  // logged by the loader; the key then fails to load
            std::shared_ptr<const DesignData> design = d;
            engine::Assets::RegisterTemplate(t.templateKey, [design, contentDir, shared](GameObject& root) {
                Build(root, *design, contentDir, *shared);
            });
            ++count;
        }
    return count;
}
