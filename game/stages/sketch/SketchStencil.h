#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "game/content/DesignData.h"
#include "game/content/PackCatalogData.h"

// The paper stencil's picture: the confirmed tattoo's stencil, looked up through the catalogue
// and the tattoo's design and put on the stencil sheet at the design's size on the skin. A
// tattoo without a stencil leaves the sheet empty with one log line; the stage goes on.
class SketchStencil : public engine::Component {
public:
    SketchStencil() = default;
    SketchStencil(const SketchStencil& o) : engine::Component(o), _sheet(o._sheet), _workPlace(o._workPlace) {}

    // Starts looking up the stencil of pack `pack`, tattoo `tattoo`.
    void Load(int pack, int tattoo);
    bool loading() const { return _loading; }
    bool hasStencil() const { return _sheet && _sheet->sprite != nullptr; }
    const std::string& design() const { return _design; }

    // Sizes the picture to the tattoo's size on the work model's patch, which may have come
    // after the picture; nothing to do without a picture.
    void Refit();

    // Scene settings: the sheet that shows the stencil; the work place whose work model the
    // stencil is laid on.
    engine::Ref<engine::SpriteRenderer> _sheet;
    engine::Ref<engine::Transform> _workPlace;

private:
    void CatalogLoaded(int pack, int tattoo);
    void DesignLoaded(const std::string& which);
    void PictureLoaded(const std::string& which, float worldWidth, const std::string& key);
    void Fail(const std::string& why);

    engine::AssetHandle<PackCatalogData> _catalog;
    engine::AssetHandle<DesignData> _designData;
    engine::AssetHandle<engine::Texture2D> _texture;
    std::string _design;
    float _designWidth = 0;  // the stencil's world width at the design's full size
    bool _loading = false;
    int _request = 0;  // a newer Load makes the answers of an older one stale
};
