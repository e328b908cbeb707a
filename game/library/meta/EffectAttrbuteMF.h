#pragma once
#include <vector>

#include "game/library/meta/AEffect.h"
#include "game/library/meta/AttributeModifier.h"

namespace ZelkoTools {

// An effect that applies attribute modifiers on adding and reverts them on removal.
class EffectAttrbuteMF : public AEffect {
public:
    std::vector<AttributeModifier> m_mfs;

    explicit EffectAttrbuteMF(EffectData a_data);

    void OnAdd(AttributeSet* a_unit) override;
    void OnRemove(AttributeSet* a_unit) override;

    // "id|TYPE|value[|FLAG,FLAG]"; anything malformed gives the default (no-op) modifier.
    static AttributeModifier ParsePayload(const std::string& a_text);
};

}  // namespace ZelkoTools
