#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

// Dresses the visitor when it is created: skin type and texture, legs or shorts, feet, hair and
// its colour, eyes, teeth, glasses and accessories. Hair and accessory variants (and the girl's
// skin type) step on with every finished level and live in the preference store; the rest is
// drawn anew. Answers the visitor's skin-type query and announces the visitor's sex.
class VisitorSkinSelector : public engine::Component {
public:
    static constexpr const char* RESOURCE_PATH = "Assets/AddressableAssetsResources/Game/";
    static constexpr const char* GIRL_SKIN_TYPE_NUMBER = "girl_skin_type_number";
    static constexpr const char* HAIR_TYPE_NUMBER = "hair_type_number";
    static constexpr const char* EARRINGS_NUMBER = "earrings_number";
    static constexpr const char* PIERCING_NUMBER = "piercing_number";
    static constexpr const char* GIRL_OBJECT_NAME = "Girl_Visitor(Clone)";

    VisitorSkinSelector() = default;
    // A copy (a template instance) takes the scene settings only; the runtime state starts fresh.
    VisitorSkinSelector(const VisitorSkinSelector& o);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Handlers.
    int GetSkinTypeNumber() { return _skinTypeNumber; }
    void SaveValues(bool isLevelPassed);

    // The feet texture that goes with skin texture `s`; keeps the previous number for an `s`
    // the table does not list.
    void SetFeetTextureNumber(int s);

    // Asset keys of the dressing's textures and materials.
    static std::string GirlSkinKey(int n);
    static std::string BoySkinKey(int n);
    static std::string LegsAndTorsoKey(int n);
    static std::string ShortsKey(int n);
    static std::string FeetKey(int n);
    static std::string HairKey(bool girl, int n);
    static std::string EyesKey(int n);
    static std::string TeethKey(int n);
    static std::string MohawkKey(int n);

    int skinTypeNumber() const { return _skinTypeNumber; }
    int hairTypeNumber() const { return _hairTypeNumber; }
    int feetTextureNumber() const { return _feetTextureNumber; }
    // The skin the visitor wears now (empty until its texture has loaded).
    std::shared_ptr<engine::Texture2D> skinTexture() const;
    int earringsNumber() const { return _earringsNumber; }
    int piercingNumber() const { return _piercingNumber; }
    bool isGirlPrefab() const { return _isGirlPrefab; }
    bool visitorAppearanceIsLoaded() const { return _visitorAppearanceIsLoaded; }
    bool isMohawkEnabled() const { return _isMohawkEnabled; }
    engine::GameObject* mohawk() const { return _mohawk.get(); }

    // Scene settings (set on each visitor template).
    std::shared_ptr<engine::Material> _skinMaterial, _hairMaterial, _eyesMaterial, _teethMaterial, _torsoMaterial,
        _legsMaterial, _feetMaterial;
    engine::Ref<engine::GameObject> _feet;
    std::vector<engine::Ref<engine::GameObject>> _torsoType, _legsType, _hairType;
    std::shared_ptr<engine::Material> _glassesMaterial;
    std::vector<engine::Ref<engine::GameObject>> _glassesType;
    std::vector<engine::Color> _glassesColor;
    std::shared_ptr<engine::Material> _earringsMaterial, _piercingMaterial;
    std::vector<engine::Ref<engine::GameObject>> _earringsType, _piercingType;
    std::vector<engine::Color> _accessoryColor;

private:
    using TextureHandle = engine::AssetHandle<engine::Texture2D>;

    void LoadValues();
    engine::Routine SetClothesAndSkin();
    void SetFullSkin();
    engine::Routine SetEyesAndTeeth();
    void SetHair();
    void SetGlasses();
    void SetAccessory(int& number, const std::vector<engine::Ref<engine::GameObject>>& types,
                      const std::shared_ptr<engine::Material>& material, const char* what);
    void Unload();

    // Sets the load's texture as `material`'s main texture once the load succeeds.
    engine::Routine SetWhenLoaded(TextureHandle handle, std::shared_ptr<engine::Material> material);
    engine::Routine LoadMohawk(int m, engine::Ref<engine::GameObject> hair);

    std::string KeyFor(const char* base) const;

    int _skinTypeNumber = 0;
    int _hairTypeNumber = 1;
    int _feetTextureNumber = 0;
    int _earringsNumber = 1;
    int _piercingNumber = 1;
    bool _isGirlPrefab = false;
    bool _visitorAppearanceIsLoaded = false;
    bool _isMohawkEnabled = false;
    engine::Ref<engine::GameObject> _mohawk;
    TextureHandle _skinAsyncLoadOperation, _torsoAsyncLoadOperation, _legsAsyncLoadOperation, _feetAsyncLoadOperation,
        _hairAsyncLoadOperation, _eyesAsyncLoadOperation, _teethAsyncLoadOperation;
    engine::AssetHandle<engine::Material> _mohawkAsyncOperation;
};
