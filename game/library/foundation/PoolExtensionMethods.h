#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace ZelkoTools {

// "Destroy" and toggle any object without knowing whether it is pooled.
class PoolExtensionMethods {
public:
    // A pooled object for the tag (the template is not used).
    static engine::GameObject* PoolInstantiate(engine::GameObject* a_template, const std::string& PoolTag,
                                               engine::Vector3 position, engine::Quaternion rotation);
    // Pooled: back to its pool; not pooled: destroyed; already destroyed: an error line.
    static void PoolDestroy(const engine::Ref<engine::GameObject>& a_object);
    static void PoolSetActive(const engine::Ref<engine::GameObject>& a_object, bool bActive);
    // Destroys an object made by the asset loader or by hand (the loader keeps nothing of it).
    static void ADestroy(const engine::Ref<engine::GameObject>& a_object);
    // Carries a PoolObject with a tag and a slot.
    static bool IsPooled(const engine::GameObject* a_object);
};

}  // namespace ZelkoTools
