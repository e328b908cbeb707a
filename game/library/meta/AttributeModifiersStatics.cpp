/*
 * Holds the arithmetic of attribute modifiers: checking, merging, inverting and applying them to
 * an Attribute passed in by the caller. The functions keep no state, and failure comes back as an
 * invalid modifier or false, mostly with a log line. The other functions lean on IsValid, so a
 * default modifier passes through them without changing an attribute.
 */
#include "game/library/meta/AttributeModifiersStatics.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace ZelkoTools {

using T = AttributeModifier::EModifierType;
using F = AttributeModifier::EPayloadFlags;

const char* AttributeModifier::TypeName(EModifierType t) {
    switch (t) {
        case T::NONE: return "NONE";
        case T::ADD: return "ADD";
        case T::MULTIPLY: return "MULTIPLY";
        case T::SET: return "SET";
    }
    return "UNKNOWN";
}

std::string AttributeModifier::ToString() const {
    return fmt::format("Modifier {0} {1} {2} flags {3}", attribute, TypeName(type), value, uint32_t(flags));
}

bool AttributeModifiersStatics::IsValid(const AttributeModifier& a_mf) {
    // A default modifier is refused because of its NONE type, not because of its attribute number.
    return a_mf.type != T::NONE && a_mf.attribute != -1;
}

bool AttributeModifiersStatics::ClampAttribute(const AttributeModifier& a_mf) { return a_mf.HasFlag(F::CLAMP); }
bool AttributeModifiersStatics::Crit(const AttributeModifier& a_mf) { return a_mf.HasFlag(F::CRIT); }

// Two ADDs of 5 and 3 give ADD 8, while ADD 10 with MULTIPLY 2 gives ADD 20. The type comes from
// the first argument, so the order of arguments matters, and the flags of both are merged.
AttributeModifier AttributeModifiersStatics::Combine(const AttributeModifier& a_one, const AttributeModifier& a_two) {
    if (!IsValid(a_one) || !IsValid(a_two) || a_one.attribute != a_two.attribute) return {};
    if (a_one.type == T::SET || a_two.type == T::SET) {
        engine::Log::Error("[ERROR] Don't allow to combine SET type Attribute Modifiers!");
        return {};
    }
    float v = (a_one.type == T::ADD && a_two.type == T::ADD) ? a_one.value + a_two.value : a_one.value * a_two.value;
    return AttributeModifier(a_one.attribute, a_one.type, v, a_one.flags | a_two.flags);
}

AttributeModifier AttributeModifiersStatics::Combined(const AttributeModifier& a_start,
                                                      const std::vector<AttributeModifier>* a_list) {
    if (!a_list || !IsValid(a_start)) return a_start;
    AttributeModifier acc = a_start;
    // Once a step fails, acc is the invalid default and Combine refuses it from then on, so one
    // bad or foreign modifier in the list makes the whole result invalid.
    for (const auto& mf : *a_list) acc = Combine(acc, mf);
    return acc;
}

// ADD 5 becomes ADD -5 and MULTIPLY 4 becomes MULTIPLY 0.25; attribute and flags are kept. A
// factor of 0 has no inverse and is returned unchanged after the log line.
AttributeModifier AttributeModifiersStatics::Revert(const AttributeModifier& a_mf) {
    if (!IsValid(a_mf)) return a_mf;
    AttributeModifier r = a_mf;
    if (a_mf.type == T::MULTIPLY) {
        if (a_mf.value == 0)
            engine::Log::Error("[ERROR] Multiply value is 0!");
        else
            r.value = 1.0f / a_mf.value;
    } else if (a_mf.type == T::ADD) {
        r.value = -a_mf.value;
    } else {
        engine::Log::Error("[ERROR] Unable to generate Revert for AttributeModifier type: {0}", AttributeModifier::TypeName(a_mf.type));
    }
    return r;
}

bool AttributeModifiersStatics::ApplyAttributeMF(Attribute& a_attrib, const AttributeModifier& a_mf) {
    if (!IsValid(a_mf)) {
        engine::Log::Error("[ERROR] ApplyAttributeMF -> Bad Parameters!");
        return false;
    }
    if (a_mf.attribute != a_attrib.id) {
        engine::Log::Error("[ERROR] Trying to apply wrong modifier to the attribute!  MF: {0}  ATTRIB: {1} ", a_mf.ToString(),
                           a_attrib.ToString());
        engine::Log::Error("[ERROR] ApplyAttributeMF -> Bad Parameters!");
        return false;
    }
    switch (a_mf.type) {
        case T::ADD: a_attrib.currentValue += a_mf.value; break;
        case T::MULTIPLY:
            if (a_mf.value == 0)
                engine::Log::Error("[ERROR] Multiply attribute bu 0 is not allowed yet:)");
            else
                a_attrib.currentValue *= a_mf.value;
            break;
        case T::SET: a_attrib.currentValue = a_mf.value; break;
        default:
            engine::Log::Error("[ERROR] ApplyAttributeMF -> Bad Parameters!");
            return false;
    }
    // With a range of 0 to 100 and a current value of 90, ADD 20 ends at 100 when CLAMP is set.
    // Without it the value becomes 110 and maxValue grows to 110, so the value stays inside its
    // range either way.
    if (ClampAttribute(a_mf)) {
        // std::clamp needs its low bound not to exceed the high one, so the bounds are sorted in
        // case they were configured the wrong way round.
        a_attrib.currentValue = std::clamp(a_attrib.currentValue, std::min(a_attrib.minValue, a_attrib.maxValue),
                                           std::max(a_attrib.minValue, a_attrib.maxValue));
    } else {
        a_attrib.minValue = std::min(a_attrib.minValue, a_attrib.currentValue);
        a_attrib.maxValue = std::max(a_attrib.maxValue, a_attrib.currentValue);
    }
    return true;
}

}  // namespace ZelkoTools
