#pragma once
#include <vector>

#include "game/library/meta/Attribute.h"
#include "game/library/meta/AttributeModifier.h"

namespace ZelkoTools {

class AttributeModifiersStatics {
public:
    static bool IsValid(const AttributeModifier& a_mf);
    static bool ClampAttribute(const AttributeModifier& a_mf);
    static bool Crit(const AttributeModifier& a_mf);
    // ADD+ADD sums, anything else multiplies; SET never combines.
    static AttributeModifier Combine(const AttributeModifier& a_one, const AttributeModifier& a_two);
    static AttributeModifier Combined(const AttributeModifier& a_start, const std::vector<AttributeModifier>* a_list);
    // The modifier that undoes a_mf (SET cannot be undone).
    static AttributeModifier Revert(const AttributeModifier& a_mf);
    // Applies a_mf to a_attrib in place; false for a bad modifier.
    static bool ApplyAttributeMF(Attribute& a_attrib, const AttributeModifier& a_mf);
};

}  // namespace ZelkoTools
