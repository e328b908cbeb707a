/*
 * Dresses a visitor when it wakes: it chooses variants and texture numbers, loads the textures
 * asynchronously and puts them on the materials taken from the template. Awake reads the stored
 * numbers and starts SetClothesAndSkin, which settles skin, torso and legs first and then hands
 * over to SetFullSkin for eyes, teeth, feet, hair, glasses and jewellery. Some choices are drawn
 * afresh for each visitor, others step forward through PlayerPrefs when a level is passed. The
 * load handles are kept in fields because OnDisable has to release them after clearing the
 * materials.
 */
#include "game/visitor/VisitorSkinSelector.h"

#include "engine/core/ForcedDraws.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Renderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "game/core/EventBus.h"

using engine::ForcedDraws;
using engine::GameObject;
using engine::Random;

namespace {

// The number is the file name: folder "Textures/Feet/" and 3 give the resource path followed by
// "Textures/Feet/3.png".
std::string Numbered(const std::string& folder, int n, const char* ext = ".png") {
    return std::string(VisitorSkinSelector::RESOURCE_PATH) + folder + std::to_string(n) + ext;
}

// Variant `number` (counting from 1) of `types`, or null with a log line when the template has
// no such variant.
GameObject* Variant(const std::vector<engine::Ref<GameObject>>& types, int number, const char* what) {
    // The test for numbers below 1 comes first, so a negative number never reaches the cast to an
    // unsigned size. With 5 variants listed, 5 picks index 4, while 0 and 6 give null.
    if (number < 1 || static_cast<size_t>(number) > types.size() || !types[number - 1]) {
        engine::Log::Warning("The visitor template has no {} variant {} ({} listed); it is left out", what, number,
                             types.size());
        return nullptr;
    }
    return types[number - 1].get();
}

void Activate(GameObject* g) {
    // Accepts null so that the result of Variant can be passed straight in.
    if (g) g->SetActive(true);
}

void SetMainTexture(const std::shared_ptr<engine::Material>& m, std::shared_ptr<engine::Texture2D> t) {
    // A null texture is a valid argument and takes the current one off; Unload relies on that.
    if (m) m->SetMainTexture(std::move(t));
}

}  // namespace

// Copies the template settings only. Load handles, the mohawk state and the loaded flag are left
// out, so a copy does not release loads that belong to the original.
VisitorSkinSelector::VisitorSkinSelector(const VisitorSkinSelector& o)
    : engine::Component(o),
      _skinMaterial(o._skinMaterial),
      _hairMaterial(o._hairMaterial),
      _eyesMaterial(o._eyesMaterial),
      _teethMaterial(o._teethMaterial),
      _torsoMaterial(o._torsoMaterial),
      _legsMaterial(o._legsMaterial),
      _feetMaterial(o._feetMaterial),
      _feet(o._feet),
      _torsoType(o._torsoType),
      _legsType(o._legsType),
      _hairType(o._hairType),
      _glassesMaterial(o._glassesMaterial),
      _glassesType(o._glassesType),
      _glassesColor(o._glassesColor),
      _earringsMaterial(o._earringsMaterial),
      _piercingMaterial(o._piercingMaterial),
      _earringsType(o._earringsType),
      _piercingType(o._piercingType),
      _accessoryColor(o._accessoryColor) {}

std::string VisitorSkinSelector::GirlSkinKey(int n) { return Numbered("Textures/Skin/Girl/", n); }
std::string VisitorSkinSelector::BoySkinKey(int n) { return Numbered("Textures/Skin/Boy/", n); }
std::string VisitorSkinSelector::LegsAndTorsoKey(int n) { return Numbered("Textures/Legs_&_Torso/", n); }
std::string VisitorSkinSelector::ShortsKey(int n) { return Numbered("Textures/Shorts/", n); }
std::string VisitorSkinSelector::FeetKey(int n) { return Numbered("Textures/Feet/", n); }
std::string VisitorSkinSelector::HairKey(bool girl, int n) {
    return Numbered(girl ? "Textures/Hair/Girl/" : "Textures/Hair/Boy/", n);
}
std::string VisitorSkinSelector::EyesKey(int n) { return Numbered("Textures/Eyes/", n); }
std::string VisitorSkinSelector::TeethKey(int n) { return Numbered("Textures/Teeth/", n); }
std::string VisitorSkinSelector::MohawkKey(int n) { return Numbered("Materials/Mohawk/", n, ".mat"); }

// The object's name is part of the key, so girl and boy step through their variants separately.
// Renaming the object would lose its stored numbers.
std::string VisitorSkinSelector::KeyFor(const char* base) const { return std::string(base) + gameObject()->name(); }

void VisitorSkinSelector::Awake() {
    // The exact object name decides between girl and boy. It has to be known before LoadValues,
    // which in turn has to run before the coroutine reads the numbers.
    _isGirlPrefab = gameObject()->name() == GIRL_OBJECT_NAME;
    LoadValues();
    StartCoroutine(SetClothesAndSkin());
    // Says that loading has been started, not that it is finished; OnDisable uses it to decide
    // whether there is anything to unload.
    _visitorAppearanceIsLoaded = true;
}

void VisitorSkinSelector::OnEnable() {
    EventBus::OnVisitorSkinTypeNumberGetted.Subscribe<&VisitorSkinSelector::GetSkinTypeNumber>(this);
    EventBus::OnFinishLevelDataSended.Subscribe<&VisitorSkinSelector::SaveValues>(this);
}

void VisitorSkinSelector::Start() { EventBus::OnCurrentVisitorSetted.Raise(_isGirlPrefab); }

void VisitorSkinSelector::OnDisable() {
    EventBus::OnVisitorSkinTypeNumberGetted.Unsubscribe<&VisitorSkinSelector::GetSkinTypeNumber>(this);
    EventBus::OnFinishLevelDataSended.Unsubscribe<&VisitorSkinSelector::SaveValues>(this);
    // OnEnable starts no load, so enabling the component again does not by itself bring the look
    // back.
    if (_visitorAppearanceIsLoaded) Unload();
}

void VisitorSkinSelector::LoadValues() {
    using engine::PlayerPrefs;
    // The boy is always type 0, the value by which VisitorAnimationSelector picks his table of
    // poses. A girl without a stored type starts with 1.
    _skinTypeNumber = _isGirlPrefab ? PlayerPrefs::GetInt(GIRL_SKIN_TYPE_NUMBER, 1) : 0;
    _hairTypeNumber = PlayerPrefs::GetInt(KeyFor(HAIR_TYPE_NUMBER), 1);
    _earringsNumber = PlayerPrefs::GetInt(KeyFor(EARRINGS_NUMBER), 1);
    _piercingNumber = PlayerPrefs::GetInt(KeyFor(PIERCING_NUMBER), 1);
}

// Both parameters are taken by value, so they live in the coroutine across the wait even if the
// caller's field gets another handle. After a failed load the material keeps the texture it had.
engine::Routine VisitorSkinSelector::SetWhenLoaded(TextureHandle handle, std::shared_ptr<engine::Material> material) {
    co_await engine::WaitFor(handle);
    if (handle.Succeeded()) SetMainTexture(material, handle.SharedResult());
}

// Runs one of three ways: a girl of type 1 or 2, a girl of another type, who goes straight to
// SetFullSkin, or the boy. Each load is awaited before the next step, so the skin is on before the
// legs are dealt with. A failed load only leaves its texture out; the dressing goes on.
engine::Routine VisitorSkinSelector::SetClothesAndSkin() {
    using engine::Assets;
    using engine::Texture2D;
    int s = 0;
    if (_isGirlPrefab && (_skinTypeNumber == 1 || _skinTypeNumber == 2)) {
        if (!_torsoType.empty()) Activate(_torsoType[0].get());
        // Each type has its own block of skin files: 1 to 9 for type 1 and 11 to 14 for type 2.
        s = _skinTypeNumber == 1 ? ForcedDraws::Inclusive("skin_texture", 1, 9) : ForcedDraws::Inclusive("skin_texture", 11, 14);
        _skinAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(GirlSkinKey(s));
        co_await engine::WaitFor(_skinAsyncLoadOperation);
        if (_skinAsyncLoadOperation.Succeeded()) SetMainTexture(_skinMaterial, _skinAsyncLoadOperation.SharedResult());
        if (_skinTypeNumber == 2) {
            Activate(Variant(_legsType, 3, "legs"));
            // The clothes texture follows the skin: skins 11 to 14 become 1 to 4, so skin 13 wears
            // number 3.
            _legsAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(LegsAndTorsoKey(s - 10));
            co_await engine::WaitFor(_legsAsyncLoadOperation);
            if (_legsAsyncLoadOperation.Succeeded()) SetMainTexture(_legsMaterial, _legsAsyncLoadOperation.SharedResult());
        } else if (GameObject* bare = Variant(_legsType, 1, "legs")) {
            // Bare legs wear the skin.
            bare->SetActive(true);
            // The legs share the skin's material object, so they show the skin texture without a
            // load of their own.
            if (auto* r = bare->GetComponent<engine::SkinnedMeshRenderer>()) r->SetSharedMaterial(_skinMaterial);
        }
    } else if (_isGirlPrefab) {
        SetFullSkin();
        co_return;
    } else {
        s = ForcedDraws::Inclusive("skin_texture", 1, 14);
        if (!_torsoType.empty()) Activate(_torsoType[0].get());
        _skinAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(BoySkinKey(s));
        co_await engine::WaitFor(_skinAsyncLoadOperation);
        if (_skinAsyncLoadOperation.Succeeded()) SetMainTexture(_skinMaterial, _skinAsyncLoadOperation.SharedResult());
        // Leg variant 0 (bare legs) is never the boy's.
        const int variants = static_cast<int>(_legsType.size());
        // Variant counts from 1, so bare legs are number 1 and the draw starts at 2. A template
        // with 4 variants draws from 2 to 4.
        if (variants >= 2) Activate(Variant(_legsType, ForcedDraws::Inclusive("legs", 2, variants), "legs"));
        else engine::Log::Warning("The boy visitor template has {} leg variants; he keeps none on", variants);
        const int t = ForcedDraws::Inclusive("shorts", 1, 14);
        _legsAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(ShortsKey(t));
        co_await engine::WaitFor(_legsAsyncLoadOperation);
        if (_legsAsyncLoadOperation.Succeeded()) SetMainTexture(_legsMaterial, _legsAsyncLoadOperation.SharedResult());
    }
    // The feet have to match the skin drawn above, and SetFullSkin builds the feet key from this
    // number, so it is set first.
    SetFeetTextureNumber(s);
    SetFullSkin();
}

// Turns the skin number into the number of the feet texture. For a girl of type 1 the two are
// equal; otherwise a table decides, so skin 12 gives feet 7 on a girl of type 2 and feet 2 on the
// boy. A skin that is not in the table leaves the number as it was.
void VisitorSkinSelector::SetFeetTextureNumber(int s) {
    if (_isGirlPrefab && _skinTypeNumber == 1) {
        _feetTextureNumber = s;
        return;
    }
    struct Entry {
        int skin, feet;
    };
    static constexpr Entry kGirlType2[] = {{11, 3}, {12, 7}, {13, 8}, {14, 10}, {15, 6}};
    static constexpr Entry kBoy[] = {{1, 8}, {2, 10}, {3, 6},  {4, 7},  {5, 7},  {6, 6},  {7, 9}, {8, 6},
                                     {9, 5}, {10, 8}, {11, 8}, {12, 2}, {13, 3}, {14, 4}, {15, 1}};
    // Generic because the two tables differ in length, and so in type.
    auto find = [&](const auto& table) {
        for (const Entry& e : table)
            if (e.skin == s) _feetTextureNumber = e.feet;
    };
    if (_isGirlPrefab) {
        if (_skinTypeNumber == 2) find(kGirlType2);
    } else {
        find(kBoy);
    }
}

// Starts the remaining loads side by side without waiting for them, so a slow or failed one does
// not hold up the others. Each texture appears when its own load is done.
void VisitorSkinSelector::SetFullSkin() {
    using engine::Assets;
    using engine::Texture2D;
    StartCoroutine(SetEyesAndTeeth());

    Activate(_feet.get());
    _feetAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(FeetKey(_feetTextureNumber));
    StartCoroutine(SetWhenLoaded(_feetAsyncLoadOperation, _feetMaterial));

    SetHair();
    SetGlasses();
    SetAccessory(_earringsNumber, _earringsType, _earringsMaterial, "earrings");
    SetAccessory(_piercingNumber, _piercingType, _piercingMaterial, "piercing");
}

engine::Routine VisitorSkinSelector::SetEyesAndTeeth() {
    using engine::Assets;
    using engine::Texture2D;
    const int e = ForcedDraws::Inclusive("eyes", 1, 3);
    const int t = ForcedDraws::Inclusive("teeth", 1, 3);
    // Both loads are started before the first wait, so the teeth are already loading while the
    // eyes are awaited.
    _eyesAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(EyesKey(e));
    _teethAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(TeethKey(t));
    co_await engine::WaitFor(_eyesAsyncLoadOperation);
    if (_eyesAsyncLoadOperation.Succeeded()) SetMainTexture(_eyesMaterial, _eyesAsyncLoadOperation.SharedResult());
    co_await engine::WaitFor(_teethAsyncLoadOperation);
    if (_teethAsyncLoadOperation.Succeeded()) SetMainTexture(_teethMaterial, _teethAsyncLoadOperation.SharedResult());
}

// The girl's hair comes from her stored number and only its colour is drawn; the boy's hair is
// drawn anew each time.
void VisitorSkinSelector::SetHair() {
    using engine::Assets;
    using engine::Texture2D;
    int c = 1;
    if (_isGirlPrefab) {
        // The stored number grows by one with each passed level, so one that has reached the
        // list's size starts over at 1. The field itself is corrected, and SaveValues steps on
        // from there.
        if (_hairTypeNumber >= static_cast<int>(_hairType.size())) _hairTypeNumber = 1;
        if (_hairTypeNumber < 1) {
            engine::Log::Warning("Stored hair variant {} of '{}' is below 1; variant 1 is used", _hairTypeNumber,
                                 gameObject()->name());
            _hairTypeNumber = 1;
        }
        Activate(Variant(_hairType, _hairTypeNumber, "hair"));
        // Each hair variant has its own range of colour textures; variant 3, for instance, draws
        // from 12 to 14.
        switch (_hairTypeNumber) {
            case 1: c = ForcedDraws::Inclusive("hair_colour", 1, 2); break;
            case 2: c = ForcedDraws::Inclusive("hair_colour", 9, 10); break;
            case 3: c = ForcedDraws::Inclusive("hair_colour", 12, 14); break;
            default: c = 1; break;
        }
    } else {
        // One draw decides the kind of hair: 1 to 5 take a colour texture, 6 and 7 are mohawks
        // with a whole material, and 8 to 11 mean no hair.
        _hairTypeNumber = ForcedDraws::Inclusive("hair", 1, 11);
        if (_hairTypeNumber > 7) return;  // bald
        GameObject* hair = Variant(_hairType, _hairTypeNumber, "hair");
        Activate(hair);
        if (_hairTypeNumber >= 6) {
            StartCoroutine(LoadMohawk(ForcedDraws::Inclusive("mohawk", 1, 5), hair));
            return;
        }
        // First and last colour for variants 1 to 5, both included. Variant 2 draws from 5 to 7,
        // and variant 4 can only get 13. Higher numbers have returned by now, so the index stays
        // within the table.
        static constexpr int kColours[5][2] = {{1, 3}, {5, 7}, {9, 11}, {13, 13}, {15, 16}};
        c = ForcedDraws::Inclusive("hair_colour", kColours[_hairTypeNumber - 1][0], kColours[_hairTypeNumber - 1][1]);
    }
    _hairAsyncLoadOperation = Assets::LoadAssetAsync<Texture2D>(HairKey(_isGirlPrefab, c));
    StartCoroutine(SetWhenLoaded(_hairAsyncLoadOperation, _hairMaterial));
}

engine::Routine VisitorSkinSelector::LoadMohawk(int m, engine::Ref<GameObject> hair) {
    _mohawkAsyncOperation = engine::Assets::LoadAssetAsync<engine::Material>(MohawkKey(m));
    auto handle = _mohawkAsyncOperation;
    co_await engine::WaitFor(handle);
    if (!handle.Succeeded()) co_return;
    // The object is looked up only after the wait, as it may no longer be there when the material
    // arrives.
    GameObject* g = hair.get();
    auto* r = g ? g->GetComponent<engine::Renderer>() : nullptr;
    if (!r) {
        engine::Log::Warning("The mohawk hair variant has no renderer; the mohawk material '{}' is not shown", handle.key());
        co_return;
    }
    r->SetSharedMaterial(handle.SharedResult());
    _mohawk = g;
    // Set only when the material is on the renderer; Unload reads it to know that there is a
    // mohawk to undo.
    _isMohawkEnabled = true;
}

void VisitorSkinSelector::SetGlasses() {
    // Draws 1 to 4 are the glasses variants and 5 to 7 mean none.
    const int g = ForcedDraws::Inclusive("glasses", 1, 7);
    if (g > 4) return;  // no glasses
    Activate(Variant(_glassesType, g, "glasses"));
    // Variants 2 and 3 keep colour 1; only 1 and 4 draw one, and 4 never gets the first.
    int k = 1;
    if (g == 1) k = ForcedDraws::Inclusive("glasses_colour", 1, 7);
    else if (g == 4) k = ForcedDraws::Inclusive("glasses_colour", 2, 7);
    // Colours count from 1, so 7 needs seven entries. With fewer, the glasses stay on in the
    // colour their material already has.
    if (k > static_cast<int>(_glassesColor.size())) {
        engine::Log::Warning("The visitor template has no glasses colour {} ({} listed)", k, _glassesColor.size());
        return;
    }
    if (_glassesMaterial) _glassesMaterial->SetColor("_Color", _glassesColor[k - 1]);
}

// Used for both earrings and piercing. The number is a reference to the caller's field, so a
// correction made here is what SaveValues steps on from: with 5 variants a stored 5 becomes 1, and
// a passed level then stores 2.
void VisitorSkinSelector::SetAccessory(int& number, const std::vector<engine::Ref<GameObject>>& types,
                                       const std::shared_ptr<engine::Material>& material, const char* what) {
    if (number >= static_cast<int>(types.size())) number = 1;
    if (number < 1) {
        engine::Log::Warning("Stored {} variant {} of '{}' is below 1; variant 1 is used", what, number,
                             gameObject()->name());
        number = 1;
    }
    Activate(Variant(types, number, what));
    // Unlike the glasses colours, these count from 0 and index the list directly.
    const int a = ForcedDraws::Inclusive(std::string(what) + "_colour", 0, 2);
    if (a >= static_cast<int>(_accessoryColor.size())) {
        engine::Log::Warning("The visitor template has no accessory colour {} ({} listed)", a, _accessoryColor.size());
        return;
    }
    if (material) material->SetColor(_accessoryColor[a]);
}

void VisitorSkinSelector::SaveValues(bool isLevelPassed) {
    // A failed level stores nothing, so the next visitor reads the same numbers again.
    if (!isLevelPassed) return;
    using engine::PlayerPrefs;
    // The stepped numbers are stored without a check against the lists; SetHair and SetAccessory
    // bring them back into range on the next visit. Each call steps once more, so this should run
    // once per passed level.
    PlayerPrefs::SetInt(KeyFor(HAIR_TYPE_NUMBER), ++_hairTypeNumber);
    PlayerPrefs::SetInt(KeyFor(EARRINGS_NUMBER), ++_earringsNumber);
    PlayerPrefs::SetInt(KeyFor(PIERCING_NUMBER), ++_piercingNumber);
    // The visitor on the chair keeps answering with her own skin type; the next girl gets the
    // stepped one.
    if (_isGirlPrefab) PlayerPrefs::SetInt(GIRL_SKIN_TYPE_NUMBER, _skinTypeNumber == 2 ? 1 : _skinTypeNumber + 1);
    // The level's own progress may already have been flushed in this raise: flush the look with it.
    PlayerPrefs::Save();
}

void VisitorSkinSelector::Unload() {
    // The textures come off the materials before their handles are released, so no material is
    // left pointing at a released texture.
    for (auto* m : {&_skinMaterial, &_hairMaterial, &_eyesMaterial, &_teethMaterial, &_torsoMaterial, &_legsMaterial,
                    &_feetMaterial})
        SetMainTexture(*m, nullptr);
    // Not every look starts every load: a bald boy has no hair handle and a girl of type 1 no legs
    // handle, hence the validity check.
    for (auto* h : {&_skinAsyncLoadOperation, &_legsAsyncLoadOperation, &_torsoAsyncLoadOperation, &_feetAsyncLoadOperation,
                    &_hairAsyncLoadOperation, &_eyesAsyncLoadOperation, &_teethAsyncLoadOperation})
        if (h->IsValid()) h->Release();
    if (_isMohawkEnabled) {
        _isMohawkEnabled = false;
        // The mohawk replaced the whole material rather than a texture, so it is taken off the
        // renderer, again before its handle is released.
        if (GameObject* g = _mohawk.get())
            if (auto* r = g->GetComponent<engine::Renderer>()) r->SetSharedMaterial(nullptr);
        _mohawkAsyncOperation.Release();
    }
}

// Null when there is no skin material; also empty of the loaded skin until its load has finished,
// and after Unload.
std::shared_ptr<engine::Texture2D> VisitorSkinSelector::skinTexture() const {
    return _skinMaterial ? _skinMaterial->mainTexture() : nullptr;
}
