#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/spline/SplinePath.h"
#include "engine/testing/Harness.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/content/PackCatalogData.h"
#include "game/stages/tattoo/Tattoo.h"
#include "game/stages/tattoo/TattooPatchFit.h"
#include "game/stages/tattoo/TattooTemplates.h"

using engine::testing::Harness;

namespace {

constexpr float kEps = 1e-3f;

engine::GameObject* Instantiate(Harness& h, const std::string& key, engine::Transform* parent) {
    auto handle = engine::Assets::InstantiateAsync(key, parent);
    h.RunUntil([&] { return handle.isDone(); }, 5.0);
    return handle.Result();
}

// How far the laid tattoo reaches on the patch, in the patch's texture space (0..1 inside it):
// the rectangles its masks gate and counters measure, and the points of its contour paths.
struct Reach {
    float uMin = 1e9f, uMax = -1e9f, vMin = 1e9f, vMax = -1e9f;
    void Add(float u, float v) {
        uMin = std::min(uMin, u), uMax = std::max(uMax, u), vMin = std::min(vMin, v), vMax = std::max(vMax, v);
    }
    bool Inside() const { return uMin >= -kEps && vMin >= -kEps && uMax <= 1 + kEps && vMax <= 1 + kEps; }
    float Widest() const { return std::max(uMax - uMin, vMax - vMin); }
};

Reach ReachOn(engine::GameObject& tattoo, const engine::PaintableTexture& skin) {
    Reach r;
    for (engine::PaintMask* m : tattoo.GetComponentsInChildren<engine::PaintMask>(true)) {
        const engine::Rect c = m->CoveredRectOn(skin);
        r.Add(c.xMin(), c.yMin());
        r.Add(c.xMax(), c.yMax());
    }
    const engine::PaintSurface* surface = skin.surface();
    for (engine::SplinePath* path : tattoo.GetComponentsInChildren<engine::SplinePath>(true))
        for (const engine::Vector3& p : path->localPoints()) {
            engine::SurfacePoint sp;
            if (surface->Map(path->transform()->TransformPoint(p), sp)) r.Add(sp.uv.x, sp.uv.y);
        }
    return r;
}

// Every tattoo of the catalogue laid on every patch a body area offers (its work model and, where
// it has one, the larger alternative): the whole tattoo lies on the paintable skin, and a design
// is shrunk only as far as the patch needs.
TEST(TattooPatchFit, EveryCatalogueTattooLaidOnEveryAreaStaysOnThePatch) {
    Harness h;
    ContentLoaders::Register();
    ContentTemplates::Register(TS_CONTENT_DIR);
    TattooTemplates::Register(TS_CONTENT_DIR, {});
    auto catalog = PackCatalogData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::PackCatalog());
    auto areas = AreaCatalogData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::AreaCatalog());
    ASSERT_TRUE(catalog && areas);

    engine::GameObject* workPlace = engine::GameObject::Create("WorkPlace");
    workPlace->transform()->SetPosition({2.4f, 0.85f, 0.4f});
    // One instance per design: laying it again replaces the earlier scale.
    std::map<std::string, engine::GameObject*> tattoos;
    for (const auto& pack : catalog->packs)
        for (const auto& t : pack.tattoos)
            if (!tattoos.count(t.design)) {
                engine::GameObject* g = Instantiate(h, t.templateKey, workPlace->transform());
                ASSERT_NE(g, nullptr) << t.templateKey;
                ASSERT_NE(g->GetComponent<Tattoo>(), nullptr);
                tattoos[t.design] = g;
            }

    int pairs = 0;
    for (bool girl : {false, true})
        for (const auto& area : girl ? areas->girl : areas->boy)
            for (bool alternative : {false, true}) {
                if (alternative && !area.alternative) continue;
                engine::GameObject* model = Instantiate(h, ContentKeys::WorkModel(girl, area.area, alternative), workPlace->transform());
                ASSERT_NE(model, nullptr);
                model->SetActive(true);
                auto* skin = model->GetComponent<engine::PaintableTexture>();
                ASSERT_NE(skin, nullptr);
                const auto patch = ContentTemplates::PatchUnder(workPlace->transform());
                ASSERT_TRUE(patch);
                for (auto& [design, tattoo] : tattoos) {
                    const std::string where = design + " on " + (girl ? "girl " : "boy ") + area.name + (alternative ? " (alternative)" : "");
                    Tattoo* t = tattoo->GetComponent<Tattoo>();
                    const float scale = TattooPatchFit::Scale(t->_designExtent, *patch);
                    TattooPatchFit::Apply(*tattoo, scale);
                    const Reach r = ReachOn(*tattoo, *skin);
                    EXPECT_TRUE(r.Inside()) << where << ": u " << r.uMin << ".." << r.uMax << ", v " << r.vMin << ".." << r.vMax;
                    if (scale < 1.0f) {  // shrunk to the margin, not below it
                        EXPECT_NEAR(r.Widest(), 1.0f - 2 * TattooPatchFit::kMargin, 0.01f) << where;
                    }
                    ++pairs;
                }
                engine::Object::DestroyImmediate(model);
            }
    EXPECT_GT(pairs, 0);
}

// Laying a tattoo scales its parts together: the contour brush and the masks shrink with the
// paths, and laying it again at full size gives back the design's own sizes.
TEST(TattooPatchFit, TheBrushMasksAndPathsShrinkTogetherAndARelayReplacesTheScale) {
    Harness h;
    ContentLoaders::Register();
    ContentTemplates::Register(TS_CONTENT_DIR);
    TattooTemplates::Register(TS_CONTENT_DIR, {});
    engine::GameObject* tattoo = Instantiate(h, "Assets/AddressableAssetsResources/Game/Prefabs/Tattoo/1_Pack/1_1_1.prefab", nullptr);
    ASSERT_NE(tattoo, nullptr);
    Tattoo* t = tattoo->GetComponent<Tattoo>();
    auto* outline = tattoo->transform()->Find("OutlineMask")->gameObject()->GetComponent<engine::PaintMask>();
    auto* path = tattoo->GetComponentInChildren<engine::SplinePath>(true);
    ASSERT_TRUE(t && outline && path);
    const float radius = t->_lineRadius, mask = outline->worldSize().x, length = path->length();

    TattooPatchFit::Apply(*tattoo, 0.5f);
    EXPECT_FLOAT_EQ(t->_lineRadius, radius * 0.5f);
    EXPECT_FLOAT_EQ(outline->worldSize().x, mask * 0.5f);
    EXPECT_NEAR(path->length(), length * 0.5f, length * 0.01f);
    TattooPatchFit::Apply(*tattoo, 0.25f);
    EXPECT_FLOAT_EQ(outline->worldSize().x, mask * 0.25f);
    TattooPatchFit::Apply(*tattoo, 1.0f);
    EXPECT_FLOAT_EQ(t->_lineRadius, radius);
    EXPECT_FLOAT_EQ(outline->worldSize().x, mask);
    EXPECT_NEAR(path->length(), length, length * 0.01f);
}

}  // namespace
