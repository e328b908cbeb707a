#pragma once
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "game/library/foundation/ExtensionMethods.h"

namespace ZelkoTools {

// Static helpers of the library: ranges, remapping, list text, web pages, start-up settings and
// the configuration template.
class Utils {
public:
    // Addresses and keys the build sets.
    static inline std::string TermsAndPrivacyUrl = "https://tattoo-salon.example/terms-and-privacy";
    static inline std::string SocialMediaUrl = "https://tattoo-salon.example/social";
    static inline std::string StoreDetailsUrl = "https://play.google.com/store/apps/details?id=";
    static inline std::string AppPackageId = "com.tattoosalon.game";
    static inline std::string ConfigPrefabKey = "Assets/AddressableAssetsResources/Configs/Configs.prefab";

    static bool InRange(float InValue, float MinInclusive, float MaxInclusive) {
        return MinInclusive <= InValue && InValue <= MaxInclusive;
    }
    static float Remap(float Value, float AOld, float BOld, float ANew, float BNew) {
        return (Value - AOld) / (BOld - AOld) * (BNew - ANew) + ANew;
    }
    // From = (AOld, BOld), To = (ANew, BNew); clamped: below To.x gives To.x, else above To.y gives To.y.
    static float Remap(float Value, engine::Vector2 From, engine::Vector2 To, bool bClamped);

    template <class T>
    static std::optional<T> GetRandomFromList(const std::vector<T>* Entries) { return ExtensionMethods::Random(Entries); }

    // "( a\tb\t )"; an empty text for an absent or empty list.
    template <class T>
    static std::string ListToString(const std::vector<T>* ListToProceed) {
        if (!ListToProceed || ListToProceed->empty()) return {};
        std::ostringstream out;
        out << "( ";
        for (const auto& e : *ListToProceed) out << e << "\t";
        out << " )";
        return out.str();
    }

    // The component on TComp's object, then its children's, depth first.
    template <class T>
    static void FindAllComponents(engine::Transform* TComp, std::vector<T*>* FoundList) {
        if (!TComp || !FoundList) return;
        if (T* c = TComp->gameObject()->GetComponent<T>()) FoundList->push_back(c);
        for (size_t i = 0; i < TComp->childCount(); ++i) FindAllComponents(TComp->GetChild(i), FoundList);
    }

    static std::string RemoveAllWhitespacesAndNewLines(const std::string& InString) {
        return InString.empty() ? InString : ExtensionMethods::RemoveNewLinesAndSpaces(InString);
    }

    // The screen never sleeps; the log keeps its debug lines in development builds only (a
    // release build still writes warnings and errors).
    static void SleepAndLogDisable();
    static bool OpenURL(const std::string& url, const std::string& pageTitle = {});
    static bool OpenTermsAndPrivacyUrl() { return OpenURL(TermsAndPrivacyUrl); }
    static bool OpenGameStoreUrl() { return OpenURL(StoreDetailsUrl + AppPackageId); }
    static bool OpenInstagramUrl() { return OpenURL(SocialMediaUrl); }

    // Instantiates the configuration template and parents it under `Parent`; "Unable to load
    // Confgis!" when that fails.
    static engine::Routine LoadConfigPrefab(engine::Ref<engine::Transform> Parent);

    // Each 16-bit character XOR the low 16 bits of `Key`; nothing for an empty text.
    static std::optional<std::u16string> XorEncryption(std::u16string_view EncryptMe, int Key);
};

}  // namespace ZelkoTools
