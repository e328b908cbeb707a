#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/stages/ink/PackNames.h"
#include "game/stages/ink/ColorNames.h"

struct PaletteData;

// One ink: its name (also sent to analytics), its enumeration member, the colour the tools paint
// with and the two colours of its bottle's gradient.
struct ColorItem {
    std::string name;
    ColorNames colorName = ColorNames::Black;
    engine::Color paintingItem = engine::Color::white();
    engine::Color gradientColor1 = engine::Color::white();
    engine::Color gradientColor2 = engine::Color::white();
};

// The inks of one tattoo: placed first in the bar for the contour, brought forward for painting.
struct ItemStartColor {
    std::string name;  // designer label
    int m_colorIndex = 0;
    std::vector<ColorNames> startCounterColors;
    std::vector<ColorNames> startPaitingColors;
};

// The start inks of the tattoos of one colour pack.
struct PackStartColor {
    std::string name;  // designer label
    PackNames packNames = PackNames::first;
    std::vector<ItemStartColor> itemStartColors;
};

// The ink palette: every ink in the order the bar lists them, and each tattoo's start inks.
class ColorPalette {
public:
    std::vector<ColorItem> colorItems;
    std::vector<PackStartColor> packStartColors;

    // The tattoo's contour start inks, or null (logged "Can't find this pack or index") when the
    // first pack of that name has no such index or its list is empty.
    const std::vector<ColorNames>* GetColorsByPackNameAndIndex(PackNames a_packNames, int a_index) const;
    // The tattoo's painting inks; null (logged the same way) in the same cases.
    const std::vector<ColorNames>* GetColorsPaintingColors(PackNames a_packNames, int a_index) const;
    // The first ink of that name, or null (logged "Can't find ColorItem with with color names").
    const ColorItem* GetColorItemByColorName(ColorNames a_colorName) const;

    // The palette from the generated content's data. Inks and packs with a name that is not one
    // of the enumerations are left out with one log line each.
    static std::shared_ptr<ColorPalette> FromData(const PaletteData& data);
    // Reads the palette asset of the content folder; null (logged) when it is missing or broken.
    static std::shared_ptr<ColorPalette> LoadFromContent();

private:
    const ItemStartColor* FindItem(PackNames a_packNames, int a_index) const;
};
