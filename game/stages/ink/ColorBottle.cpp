/*
 * Copies one palette entry into the bottle's item, gradient and label, skipping whichever of these
 * is not assigned, then names the object after the ink.
 */
#include "game/stages/ink/ColorBottle.h"

#include <string>

#include <cctype>

#include "engine/core/GameObject.h"

namespace {

// "brightgrey" reads "Brightgrey" under the bottle.
std::string Label(std::string name) {
    // The cast to unsigned char is required: toupper has undefined behaviour for negative values
    // other than EOF.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace

void ColorBottle::Init(const ColorItem& a_colorItem) {
    if (InkSelectionBarItem* item = m_inkSelectionBarItem.get()) item->Init(a_colorItem.paintingItem, a_colorItem.name);
    if (engine::ui::GradientTint* g = m_gradient.get()) {
        g->to = a_colorItem.gradientColor1;
        g->from = a_colorItem.gradientColor2;
    }
    m_colorName = a_colorItem.colorName;
    if (engine::ui::Text* label = m_label.get()) label->SetText(Label(a_colorItem.name));
    // A stable name for scripts and tests: "Ink_Red".
    gameObject()->SetName("Ink_" + std::string(EnumName(m_colorName)));
}
