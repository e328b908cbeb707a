#pragma once
#include <cstdint>
#include <string>

namespace ZelkoTools {

// A change to one attribute: add, multiply or set, optionally clamped to the attribute's range.
// The default modifier (all zero) is invalid and does nothing.
struct AttributeModifier {
    enum class EModifierType : int { NONE = 0, ADD = 1, MULTIPLY = 2, SET = 3 };
    enum class EPayloadFlags : uint32_t {
        NONE = 0, CLAMP = 1, CRIT = 2, FIRE = 4, ICE = 8, TBA = 16, TBA_2 = 32, TBA_3 = 64, TBA_4 = 128
    };

    int attribute = 0;
    EModifierType type = EModifierType::NONE;
    float value = 0;
    EPayloadFlags flags = EPayloadFlags::NONE;

    AttributeModifier() = default;
    AttributeModifier(int a_attribute, EModifierType a_type, float a_value, EPayloadFlags a_flags = EPayloadFlags::NONE)
        : attribute(a_attribute), type(a_type), value(a_value), flags(a_flags) {}

    bool HasFlag(EPayloadFlags f) const { return (uint32_t(flags) & uint32_t(f)) != 0; }
    bool operator==(const AttributeModifier&) const = default;
    std::string ToString() const;

    static const char* TypeName(EModifierType t);
};

inline AttributeModifier::EPayloadFlags operator|(AttributeModifier::EPayloadFlags a, AttributeModifier::EPayloadFlags b) {
    return AttributeModifier::EPayloadFlags(uint32_t(a) | uint32_t(b));
}

}  // namespace ZelkoTools
