/*
 * Sends destroy and toggle requests either to TheObjectPool or straight to the engine, with
 * IsPooled making the choice. PoolDestroy and PoolSetActive first turn away null or already marked
 * objects through Gone and log an error for them.
 */
#include "game/library/foundation/PoolExtensionMethods.h"

#include "engine/core/Log.h"
#include "game/library/foundation/PoolObject.h"
#include "game/library/foundation/TheObjectPool.h"

namespace ZelkoTools {

namespace {
// A Ref can be non-null while its object is already marked for destroy, so a null test alone would
// let the object be handled twice.
bool Gone(const engine::Ref<engine::GameObject>& o) { return !o || o->IsMarkedForDestroy(); }
std::string NameOf(const engine::Ref<engine::GameObject>& o) { return o ? o->name() : std::string("null"); }
}  // namespace

bool PoolExtensionMethods::IsPooled(const engine::GameObject* a_object) {
    if (!a_object) return false;
    auto* p = a_object->GetComponent<PoolObject>();
    // A PoolObject still at its defaults (slot -1, empty tag) does not count as pooled, so its
    // object is destroyed normally.
    return p && p->poolId >= 0 && !p->poolTag.empty();
}

engine::GameObject* PoolExtensionMethods::PoolInstantiate(engine::GameObject*, const std::string& PoolTag,
                                                          engine::Vector3 position, engine::Quaternion rotation) {
    return TheObjectPool::Get(PoolTag, position, rotation, true);
}

void PoolExtensionMethods::PoolDestroy(const engine::Ref<engine::GameObject>& a_object) {
    if (Gone(a_object)) {
        engine::Log::Error("[ERROR] Custom Destroy on Destroed Game Object {}", NameOf(a_object));
        return;
    }
    if (IsPooled(a_object.get()))
        TheObjectPool::PutBack(a_object->GetComponent<PoolObject>());
    else
        engine::Object::Destroy(a_object.get());
}

void PoolExtensionMethods::PoolSetActive(const engine::Ref<engine::GameObject>& a_object, bool bActive) {
    if (Gone(a_object)) {
        engine::Log::Error("[ERROR] Custom Destroy on Destroed Game Object");
        return;
    }
    if (IsPooled(a_object.get())) {
        auto* p = a_object->GetComponent<PoolObject>();
        TheObjectPool::SetActive(p->poolTag, p, bActive);
    } else {
        a_object->SetActive(bActive);
    }
}

void PoolExtensionMethods::ADestroy(const engine::Ref<engine::GameObject>& a_object) {
    // Null is ignored without a log line, and a pooled object passed here is destroyed, not put
    // back.
    if (a_object) engine::Object::Destroy(a_object.get());
}

}  // namespace ZelkoTools
