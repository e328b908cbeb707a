#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/GradientTint.h"
#include "engine/ui/Text.h"
#include "game/stages/ink/ColorNames.h"
#include "game/stages/ink/ColorPalette.h"
#include "game/stages/ink/InkSelectionBarItem.h"

// One ink bottle in the ink bar: the bottle's two-colour gradient, its ink and its tappable item.
// The tattoo stage makes the bottles from a template and calls Init with the ink.
class ColorBottle : public engine::Component {
public:
    ColorBottle() = default;
    ColorBottle(const ColorBottle&) = default;

    // Gives the bottle its ink: the item's colour and name, the gradient's colours and the name.
    void Init(const ColorItem& a_colorItem);

    ColorNames colorNames() const { return m_colorName; }

    // Template settings.
    engine::Ref<InkSelectionBarItem> m_inkSelectionBarItem;
    engine::Ref<engine::ui::GradientTint> m_gradient;  // from = m_color2 (bottom), to = m_color1 (top)
    engine::Ref<engine::ui::Text> m_label;             // the ink's name under the bottle, if any

private:
    ColorNames m_colorName = ColorNames::Black;
};
