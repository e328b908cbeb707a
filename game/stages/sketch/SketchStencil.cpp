/*
 * Finds the confirmed tattoo's stencil in three asynchronous loads, each started by the answer to
 * the one before: catalogue, design data, then texture. Load opens a new request number, and each
 * callback goes on only if the component still exists and that number is still current, so a late
 * answer can't overwrite a newer choice. A missing link ends the chain in Fail, which leaves the
 * sheet empty and loading() false. A loaded texture becomes a sprite at the design's full width,
 * and Refit then rescales it to the patch.
 */
#include "game/stages/sketch/SketchStencil.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Sprite.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentTemplates.h"
#include "game/stages/tattoo/TattooPatchFit.h"

void SketchStencil::Load(int pack, int tattoo) {
    if (engine::SpriteRenderer* sheet = _sheet.get()) sheet->sprite = nullptr;
    _design.clear();
    _loading = true;
    // Callbacks rather than a routine: the sheet is still hidden (inactive) while it loads.
    const int request = ++_request;
    // The loads can outlive this component, so the callbacks hold a Ref and test it instead of
    // capturing `this`.
    engine::Ref<SketchStencil> self(this);
    _catalog = engine::Assets::LoadAssetAsync<PackCatalogData>(ContentKeys::PackCatalog());
    _catalog.OnCompleted([self, request, pack, tattoo](const engine::AssetHandle<PackCatalogData>&) {
        if (SketchStencil* s = self.get(); s && s->_request == request) s->CatalogLoaded(pack, tattoo);
    });
}

void SketchStencil::Fail(const std::string& why) {
    _loading = false;
    engine::Log::Error("Stencil missing: {}; the sketch stage goes on without it", why);
}

void SketchStencil::CatalogLoaded(int pack, int tattoo) {
    const std::string which = "pack " + std::to_string(pack) + " tattoo " + std::to_string(tattoo);
    const PackCatalogData* data = _catalog.Result();
    const PackCatalogData::Pack* p = data ? data->FindPack(pack) : nullptr;
    // The loop runs through the whole pack, so if two entries share a number the last one wins. A
    // missing pack and a missing tattoo both leave `t` null and end in the same failure.
    const PackCatalogData::Tattoo* t = nullptr;
    if (p)
        for (const auto& candidate : p->tattoos)
            if (candidate.number == tattoo) t = &candidate;
    if (!t) {
        Fail(data ? which + " is not in the catalogue" : "the tattoo catalogue could not be read");
        return;
    }
    _design = t->design;
    const int request = _request;
    engine::Ref<SketchStencil> self(this);
    _designData = engine::Assets::LoadAssetAsync<DesignData>(t->designData);
    _designData.OnCompleted([self, request, which](const engine::AssetHandle<DesignData>&) {
        if (SketchStencil* s = self.get(); s && s->_request == request) s->DesignLoaded(which);
    });
}

void SketchStencil::DesignLoaded(const std::string& which) {
    const DesignData* d = _designData.Result();
    if (!d || d->stencil.empty()) {
        Fail("the design '" + _design + "' of " + which + (d ? " has no stencil" : " could not be read"));
        return;
    }
    const int request = _request;
    engine::Ref<SketchStencil> self(this);
    // A design that gives no positive size gets a width of 0.16 world units, which keeps the
    // divisor in PictureLoaded above zero.
    const float worldWidth = d->worldSize > 0 ? d->worldSize : 0.16f;
    const std::string key = d->stencil;
    _texture = engine::Assets::LoadAssetAsync<engine::Texture2D>(key);
    _texture.OnCompleted([self, request, which, worldWidth, key](const engine::AssetHandle<engine::Texture2D>&) {
        if (SketchStencil* s = self.get(); s && s->_request == request) s->PictureLoaded(which, worldWidth, key);
    });
}

void SketchStencil::PictureLoaded(const std::string& which, float worldWidth, const std::string& key) {
    std::shared_ptr<engine::Texture2D> tex = _texture.SharedResult();
    if (!tex || tex->width() <= 0) {
        Fail("the stencil picture '" + key + "' of " + which + " could not be read");
        return;
    }
    _designWidth = worldWidth;
    // Pixels per unit is the picture's width over the wanted world width: 800 pixels at 0.16 units
    // gives 5000. The height follows from the same figure, so the picture keeps its proportions.
    auto sprite = std::make_shared<engine::Sprite>(tex, engine::Rect(0, 0, float(tex->width()), float(tex->height())),
                                                   engine::Vector2(0.5f, 0.5f), float(tex->width()) / worldWidth, key);
    if (engine::SpriteRenderer* sheet = _sheet.get()) sheet->sprite = sprite;
    _loading = false;
    Refit();
    engine::Log::Info("Stencil picture ready ({})", _design);
}

// Works from _designWidth, not from the sprite's present size, so repeated calls don't compound
// the scale. It returns quietly while the picture or the patch is still missing; a later call can
// then do the fitting.
void SketchStencil::Refit() {
    engine::SpriteRenderer* sheet = _sheet.get();
    const engine::Sprite* old = sheet ? sheet->sprite.get() : nullptr;
    if (!old || !(_designWidth > 0) || !old->texture()) return;
    const auto patch = ContentTemplates::PatchUnder(_workPlace.get());
    if (!patch) return;
    const float aspect = old->rect().height / std::max(1.0f, old->rect().width);
    const float width = _designWidth * TattooPatchFit::Scale({_designWidth, _designWidth * aspect}, *patch);
    // With an 800 pixel picture, a design width of 0.16 and a scale of 0.5, the width is 0.08 and
    // pixels per unit becomes 10000. More pixels per unit means a smaller picture.
    const float ppu = old->rect().width / width;
    if (ppu == old->pixelsPerUnit()) return;
    // `old` points into the sprite the sheet holds, so the new sprite is built from it before the
    // assignment lets the old one go.
    sheet->sprite = std::make_shared<engine::Sprite>(old->texture(), old->rect(), old->pivot(), ppu, old->name());
}
