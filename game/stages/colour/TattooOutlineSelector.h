#pragma once
#include <array>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/tween/Tween.h"

// The two guides on the skin: the pulsing borders of the chosen body area while a tattoo is
// picked, and the confirmed tattoo's outline, faded in with the stencil and out after the contour.
class TattooOutlineSelector : public engine::Component {
public:
    static constexpr const char* RESOURCE_PATH = "Assets/AddressableAssetsResources/Game/Prefabs/Tattoo_Outlines/";

    TattooOutlineSelector() = default;
    TattooOutlineSelector(const TattooOutlineSelector& o)
        : engine::Component(o), _tattooAreaBorders(o._tattooAreaBorders), _tattooOutlineParent(o._tattooOutlineParent) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void EnableTattooAreaBorders(bool enable);
    void SetTattooOutline(int packNumber, int tattooNumber, int tattooSkinTypeNumber);
    void EnableTattooOutline();
    void DisableTattooOutline();

    static std::string OutlineKey(int packNumber, int tattooNumber, int tattooSkinTypeNumber);

    engine::GameObject* currentOutline() const { return _currentTattooOutline.get(); }
    engine::SpriteRenderer* bordersSprite() const { return _areaBordersSprite.get(); }

    // Scene settings.
    engine::Ref<engine::Transform> _tattooAreaBorders;
    engine::Ref<engine::GameObject> _tattooOutlineParent;

private:
    engine::Routine LoadOutline(std::string key);
    void ForgetOutline();
    // Lays the outline at the size the tattoo takes on the work model's patch.
    void FitOutline();

    engine::Ref<engine::SpriteRenderer> _areaBordersSprite;
    engine::AssetHandle<engine::GameObject> _outlineAsyncLoadOperation;
    engine::Ref<engine::GameObject> _currentTattooOutline;
    engine::Ref<engine::SpriteRenderer> _currentTattooOutlineSprite;
    std::array<engine::Ref<engine::SpriteRenderer>, 2> _childTattooOutlines;
    engine::Tween _tween;
    int _request = 0;
    float _outlineFit = 1.0f;  // the scale the current outline is laid at
};
