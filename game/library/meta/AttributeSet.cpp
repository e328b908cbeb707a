/*
 * Stores a unit's attributes by id and tells listeners about changes. Adding or setting an
 * attribute raises e_onAttributeChange with a default modifier, while a modifier first goes
 * through e_onPreAttributeChange, then the arithmetic, then the store, then e_onAttributeChange.
 */
#include "game/library/meta/AttributeSet.h"

#include "engine/core/Log.h"
#include "game/library/meta/AttributeModifiersStatics.h"

namespace ZelkoTools {

void AttributeSet::AddAttributes(const std::vector<Attribute>& a_list) {
    if (a_list.empty()) {
        engine::Log::Error("[ERROR] Bad attributes list parameter!");
        return;
    }
    // Everything held before is dropped without an event; an empty list has already returned and
    // leaves the set as it was.
    m_attributes.clear();
    for (const auto& a : a_list)
        if (!AddAttribute(a)) engine::Log::Error("[ERROR] Unable to add attribute {0} -> skip...", a.id);
}

bool AttributeSet::AddAttribute(const Attribute& a_attrib) {
    if (a_attrib.id == 0) return false;
    if (HasAttribute(a_attrib.id)) {
        engine::Log::Error("[ERROR] Already has attribute: {0}", a_attrib.id);
        return false;
    }
    m_attributes[a_attrib.id] = a_attrib;
    e_onAttributeChange.Raise(a_attrib, AttributeModifier());
    return true;
}

bool AttributeSet::SetAttribute(const Attribute& a_attrib) {
    if (a_attrib.id == 0) return false;
    // AddAttribute refuses an id that is already present, so the old entry has to go first.
    m_attributes.erase(a_attrib.id);
    return AddAttribute(a_attrib);
}

Attribute AttributeSet::GetAttribute(int a_id) const {
    auto it = m_attributes.find(a_id);
    return it == m_attributes.end() ? Attribute() : it->second;
}

float AttributeSet::GetAttributeValue(int a_id) const {
    auto it = m_attributes.find(a_id);
    return it == m_attributes.end() ? 0.0f : it->second.currentValue;
}

// The modifier is taken by value, so listeners that rewrite it change this copy and not the
// caller's.
bool AttributeSet::ApplyAttributeModifier(AttributeModifier a_mf) {
    if (!AttributeModifiersStatics::IsValid(a_mf)) return false;
    auto it = m_attributes.find(a_mf.attribute);
    if (it == m_attributes.end()) {
        engine::Log::Error("[ERROR] There is not atribute in set: {0}", a_mf.attribute);
        return false;
    }
    const int id = a_mf.attribute;
    e_onPreAttributeChange.Raise(a_mf);
    // Looked up again: a listener may have changed the set. A modifier rewritten to another
    // attribute is refused by ApplyAttributeMF.
    it = m_attributes.find(id);
    // The work is done on a copy, so a refused modifier leaves the stored attribute untouched. If
    // a listener removed the attribute, the default one stands in, and its id 0 does not match a
    // modifier that still names the old id.
    Attribute changed = it != m_attributes.end() ? it->second : Attribute();
    if (!AttributeModifiersStatics::ApplyAttributeMF(changed, a_mf)) return false;
    m_attributes[a_mf.attribute] = changed;
    e_onAttributeChange.Raise(changed, a_mf);
    return true;
}

}  // namespace ZelkoTools
