#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Mesh.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZelkoTools {

// Helpers on engine types, texts and lists. "None" is the empty optional, a null pointer or an
// empty text, as the result type allows.
class ExtensionMethods {
public:
    // Pooled objects go back to their pool, others are destroyed; nothing for an absent object.
    static void CustomDestroy(const engine::Ref<engine::GameObject>& GO);
    // The point's screen position lies strictly inside the screen widened by the offsets.
    static bool IsOnScreen(const engine::Camera* Cam, engine::Vector3 WolrdPos, float WidthOffset = 0, float HeightOffset = 0);

    // Loads a sprite by asset key and puts it on the image when the load gives one; the handle
    // is kept (returned), not released.
    static engine::AssetHandle<engine::Sprite> LoadSpriteAsync(engine::ui::Image* I, const std::string& Address);
    // The same as a routine checking every frame; a result that is not a sprite clears the image.
    static engine::Routine LoadSprite(engine::Ref<engine::ui::Image> I, std::string UID);

    template <class T>
    static std::optional<T> Random(const std::vector<T>* ChooseFrom) {
        if (!ChooseFrom || ChooseFrom->empty()) return std::nullopt;
        return (*ChooseFrom)[size_t(engine::Random::RangeExclusive(0, int(ChooseFrom->size())))];
    }
    template <class T>
    static std::optional<T> Random(const std::vector<T>& ChooseFrom) { return Random(&ChooseFrom); }
    template <class T>
    static std::optional<T> GetSafe(const std::vector<T>* SomeList, int Index) {
        if (!SomeList || Index < 0 || size_t(Index) >= SomeList->size()) return std::nullopt;
        return (*SomeList)[size_t(Index)];
    }
    template <class T>
    static std::optional<T> GetSafe(const std::vector<T>& SomeList, int Index) { return GetSafe(&SomeList, Index); }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* SomeList) { return !SomeList || SomeList->empty(); }
    // Each element built anew by its copy constructor.
    template <class T>
    static std::optional<std::vector<T>> CopyList(const std::vector<T>* a_src) {
        if (!a_src) return std::nullopt;
        std::vector<T> out;
        out.reserve(a_src->size());
        for (const auto& e : *a_src) out.push_back(T(e));
        return out;
    }

    static engine::Transform* FindTransformByName(engine::Transform* a_transform, const std::string& a_name);
    template <class T>
    static T* FindTransformByNameAndGetComponent(engine::Transform* a_transform, const std::string& a_name) {
        engine::Transform* t = FindTransformByName(a_transform, a_name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // The first direct child of that name; the transform itself when none matches.
    static engine::Transform* GetTransformInChildByName(engine::Transform* a_transform, const std::string& a_parentId);

    static engine::Vector3 RandomPointInsideCollider(const engine::Bounds& a_collider);
    static engine::Vector3 NearInCircleRaidus(engine::Vector3 InitialPos, float Radius);
    static int RandomNear(int Value, int Delta);
    static std::vector<int> RndNums(int Min, int Max, int Amount);
    static engine::Vector2 Rotate(engine::Vector2 Vec, float Degrees);
    static float Angle(engine::Vector2 Vec);
    static std::string GetBigNumWithPrefix(const std::string& BigNumString, bool UseSpace);
    static std::string ToPercent(double Value, bool bAddSymbol);
    static engine::Vector2 WorldToCanvasCoords(engine::Vector3 Pos, engine::Vector2 CanvasSize);
    static std::string RemoveNewLinesAndSpaces(const std::string& InStr);
    static engine::Tween DODefaultPunchScale(engine::Transform* InTransform, float a_punchScaleCoef, float a_dur);
    static bool NotNulAndEmpty(const std::string* Str) { return Str && !Str->empty(); }
    static bool NotNulAndEmpty(const std::optional<std::string>& Str) { return Str && !Str->empty(); }

    // Records with `type` and `id` texts (items, loot boxes).
    template <class A, class B>
    static bool TypeUIDEqual(const A* I1, const B* I2) {
        return I1 && I2 && !I1->type.empty() && !I2->id.empty() && I1->type == I2->type && I1->id == I2->id;
    }
    template <class T, class B>
    static const T* GetFirstWithTypeUID(const std::vector<T>* List, const B* Other) {
        if (!List || !Other) return nullptr;
        for (const auto& item : *List)
            if (TypeUIDEqual(&item, Other)) return &item;
        return nullptr;
    }
    template <class T>
    static bool IsEmpty(const T* LB) { return !LB || LB->id.empty(); }
};

}  // namespace ZelkoTools
