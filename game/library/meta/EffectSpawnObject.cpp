/*
 * Spawns one instance for each payload key. Loading is asynchronous, so Activate returns after
 * starting the requests, and each callback places its instance and then calls BeginPlay.
 */
#include "game/library/meta/EffectSpawnObject.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/library/meta/EffectObjectBase.h"

namespace ZelkoTools {

void EffectSpawnObject::Activate(engine::GameObject* a_instigator) {
    engine::Vector3 at = a_instigator ? a_instigator->transform()->position() : engine::Vector3();
    engine::Ref<engine::GameObject> instigator = a_instigator;
    for (const auto& key : m_data.payload) {
        auto handle = engine::Assets::InstantiateAsync(key);
        // Not awaited: the instance is placed and started when it arrives.
        handle.OnCompleted([at, instigator](const engine::AssetHandle<engine::GameObject>& h) {
            engine::GameObject* go = h.Result();
            if (!go) return;
            go->transform()->SetPosition(at);
            go->transform()->SetRotation(engine::Quaternion::identity());
            if (auto* eob = go->GetComponent<EffectObjectBase>()) eob->BeginPlay(instigator.get());
        });
    }
}

}  // namespace ZelkoTools
