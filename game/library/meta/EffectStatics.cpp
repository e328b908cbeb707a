/*
 * Builds the effect object that matches a configured effect's type. The result is null for an
 * empty or unknown id, for missing configs and for types without an implementation, so callers
 * must check it.
 */
#include "game/library/meta/EffectStatics.h"

#include "game/library/meta/EffectAttrbuteMF.h"
#include "game/library/meta/EffectSpawnObject.h"
#include "game/library/foundation/Configs.h"

namespace ZelkoTools {

std::shared_ptr<AEffect> EffectStatics::Implementation(const std::string& a_effectId, const EffectsConfig* a_config) {
    if (a_effectId.empty() || !Configs::Exist() || !a_config) return nullptr;
    auto data = a_config->GetCopy(a_effectId);
    if (!data) return nullptr;
    switch (data->type) {
        case EffectData::EType::SPAWN_OBJECT: return std::make_shared<EffectSpawnObject>(std::move(*data));
        case EffectData::EType::ATTRIBUTE_MODIFIER: return std::make_shared<EffectAttrbuteMF>(std::move(*data));
        default: return nullptr;
    }
}

}  // namespace ZelkoTools
