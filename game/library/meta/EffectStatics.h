#pragma once
#include <memory>
#include <string>

#include "game/library/meta/AEffect.h"
#include "game/library/meta/EffectsConfig.h"

namespace ZelkoTools {

class EffectStatics {
public:
    // The effect object for a definition of a_config: modifier or spawn effects; none for an
    // empty id, a missing definition, other types, or while no Configs singleton exists.
    static std::shared_ptr<AEffect> Implementation(const std::string& a_effectId, const EffectsConfig* a_config);
};

}  // namespace ZelkoTools
