#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/library/foundation/Signal.h"
#include "game/library/meta/Attribute.h"
#include "game/library/meta/AttributeModifier.h"

namespace ZelkoTools {

// A unit's attributes by id; modifiers change them through ApplyAttributeModifier.
class AttributeSet : public engine::Component {
public:
    Signal<Attribute, AttributeModifier> e_onAttributeChange;
    // Listeners may rewrite the modifier before it is applied.
    Signal<AttributeModifier&> e_onPreAttributeChange;

    void AddAttributes(const std::vector<Attribute>& a_list);
    bool AddAttribute(const Attribute& a_attrib);
    bool RemoveAttribute(int a_id) { return m_attributes.erase(a_id) > 0; }
    bool SetAttribute(const Attribute& a_attrib);
    Attribute GetAttribute(int a_id) const;
    float GetAttributeValue(int a_id) const;
    bool HasAttribute(int a_id) const { return m_attributes.count(a_id) > 0; }
    bool ApplyAttributeModifier(AttributeModifier a_mf);

    const std::map<int, Attribute>& Attributes() const { return m_attributes; }

private:
    std::map<int, Attribute> m_attributes;
};

}  // namespace ZelkoTools
