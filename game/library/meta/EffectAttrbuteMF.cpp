/*
 * Turns payload texts into attribute modifiers when the effect is built, applies them to a unit in
 * OnAdd and applies their inverses in OnRemove. The parsing helpers work on views into the payload
 * text and report failure by returning false, which ParsePayload turns into a default modifier
 * that OnAdd and OnRemove skip.
 */
#include "game/library/meta/EffectAttrbuteMF.h"

#include <charconv>
#include <string_view>

#include "game/library/meta/AttributeModifiersStatics.h"
#include "game/library/meta/AttributeSet.h"

namespace ZelkoTools {

namespace {

using T = AttributeModifier::EModifierType;
using F = AttributeModifier::EPayloadFlags;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// The result has at least one piece, and empty pieces are kept, so "7||5" gives three fields with
// an empty middle one. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(Trim(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start)));
        if (p == std::string_view::npos) return out;
        start = p + 1;
    }
}

bool ParseInt(std::string_view s, long long& out) {
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "12x" is refused instead of being read as 12.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Takes a type by its exact upper-case name or by its number from 0 to 3.
bool ParseType(std::string_view s, T& out) {
    static const std::pair<const char*, T> names[] = {{"NONE", T::NONE}, {"ADD", T::ADD}, {"MULTIPLY", T::MULTIPLY}, {"SET", T::SET}};
    for (auto& [n, v] : names)
        if (s == n) return out = v, true;
    long long n = 0;
    if (!ParseInt(s, n) || n < 0 || n > 3) return false;
    out = T(n);
    return true;
}

// Names and numbers can be mixed: "CLAMP,4" gives 1 | 4 = 5. One unknown or empty part refuses the
// whole field, and out is then left unchanged.
bool ParseFlags(std::string_view s, F& out) {
    static const std::pair<const char*, uint32_t> names[] = {{"NONE", 0}, {"CLAMP", 1}, {"CRIT", 2}, {"FIRE", 4}, {"ICE", 8},
                                                             {"TBA", 16}, {"TBA_2", 32}, {"TBA_3", 64}, {"TBA_4", 128}};
    uint32_t bits = 0;
    for (std::string_view part : Split(s, ',')) {
        bool found = false;
        for (auto& [n, v] : names)
            if (part == n) bits |= v, found = true;
        if (!found) {
            long long n = 0;
            if (!ParseInt(part, n) || n < 0 || n > 255) return false;
            bits |= uint32_t(n);
        }
    }
    out = F(bits);
    return true;
}

}  // namespace

// "7|ADD|-5|CLAMP" becomes attribute 7, type ADD, value -5, with the CLAMP flag.
AttributeModifier EffectAttrbuteMF::ParsePayload(const std::string& a_text) {
    auto fields = Split(a_text, '|');
    if (fields.size() < 3) return {};
    long long id = 0;
    AttributeModifier mf;
    // The range is checked on the wide integer, before the narrowing to int below.
    if (!ParseInt(fields[0], id) || id < INT32_MIN || id > INT32_MAX) return {};
    if (!ParseType(fields[1], mf.type)) return {};
    if (!ParseFloat(fields[2], mf.value)) return {};
    if (fields.size() == 4 && !ParseFlags(fields[3], mf.flags)) return {};
    mf.attribute = int(id);
    return mf;
}

EffectAttrbuteMF::EffectAttrbuteMF(EffectData a_data) : AEffect(std::move(a_data)) {
    for (const auto& p : m_data.payload) m_mfs.push_back(ParsePayload(p));
}

void EffectAttrbuteMF::OnAdd(AttributeSet* a_unit) {
    // Set ahead of the null check, so the duration starts even when there is no unit.
    RemainedDuration = Duration();
    if (!a_unit) return;
    for (const auto& mf : m_mfs)
        if (AttributeModifiersStatics::IsValid(mf)) a_unit->ApplyAttributeModifier(mf);
}

void EffectAttrbuteMF::OnRemove(AttributeSet* a_unit) {
    if (!a_unit) return;
    for (const auto& mf : m_mfs)
        if (AttributeModifiersStatics::IsValid(mf)) a_unit->ApplyAttributeModifier(AttributeModifiersStatics::Revert(mf));
}

}  // namespace ZelkoTools
