/*
 * Turns palette data read from content into a typed palette and answers lookups on it. Loading
 * resolves and parses the file, then FromData converts ink and pack names from text to enumeration
 * values, logging and dropping unknown ones. The lookups scan linearly and return pointers into
 * the palette's own vectors, so a result is valid only while the palette lives and those vectors
 * stay unchanged.
 */
#include "game/stages/ink/ColorPalette.h"

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/content/ContentKeys.h"
#include "game/content/PaletteData.h"

// The position in the name table becomes the value, so the table must follow the enumeration's
// order from 0: "Red" is at index 2 and gives ColorNames::Red. The match is exact, so "red" gives
// nothing.
std::optional<ColorNames> ColorNamesFromString(std::string_view name) {
    const auto& names = EnumNames<ColorNames>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<ColorNames>(i);
    return std::nullopt;
}

namespace {

// Relies on the pack name table being in value order too.
std::optional<PackNames> PackNamesFromString(std::string_view name) {
    const auto& names = EnumNames<PackNames>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<PackNames>(i);
    return std::nullopt;
}

// Keeps order and duplicates: "Red", "Foo", "Blue" becomes Red, Blue with one error logged.
std::vector<ColorNames> Inks(const std::vector<std::string>& names, const std::string& where) {
    std::vector<ColorNames> out;
    for (const auto& n : names) {
        if (auto c = ColorNamesFromString(n)) out.push_back(*c);
        else engine::Log::Error("Colour palette: \"{}\" in {} is not an ink; it is left out", n, where);
    }
    return out;
}

}  // namespace

// Compares the stored `m_colorIndex`, not the position in the list, so indices may have gaps or
// any order.
const ItemStartColor* ColorPalette::FindItem(PackNames a_packNames, int a_index) const {
    for (const auto& pack : packStartColors) {
        if (pack.packNames != a_packNames) continue;
        for (const auto& item : pack.itemStartColors)
            if (item.m_colorIndex == a_index) return &item;
        return nullptr;  // a later pack of the same name is never searched
    }
    return nullptr;
}

// An empty list counts as not found, so callers get either null or at least one colour.
const std::vector<ColorNames>* ColorPalette::GetColorsByPackNameAndIndex(PackNames a_packNames, int a_index) const {
    const ItemStartColor* item = FindItem(a_packNames, a_index);
    if (item && !item->startCounterColors.empty()) return &item->startCounterColors;
    engine::Log::Error("Can't find this pack or index");
    return nullptr;
}

// Same lookup and null rule as GetColorsByPackNameAndIndex, applied to the item's other list.
const std::vector<ColorNames>* ColorPalette::GetColorsPaintingColors(PackNames a_packNames, int a_index) const {
    const ItemStartColor* item = FindItem(a_packNames, a_index);
    if (item && !item->startPaitingColors.empty()) return &item->startPaitingColors;
    engine::Log::Error("Can't find this pack or index");
    return nullptr;
}

// If two entries share a colour name, the first one wins.
const ColorItem* ColorPalette::GetColorItemByColorName(ColorNames a_colorName) const {
    for (const auto& item : colorItems)
        if (item.colorName == a_colorName) return &item;
    engine::Log::Error("Can't find ColorItem with with color names");
    return nullptr;
}

// Never returns null; bad entries only make the palette smaller. Entries keep the data's order,
// which decides the winner among duplicates.
std::shared_ptr<ColorPalette> ColorPalette::FromData(const PaletteData& data) {
    auto palette = std::make_shared<ColorPalette>();
    for (const auto& ink : data.colorItems) {
        auto name = ColorNamesFromString(ink.colorName);
        if (!name) {
            engine::Log::Error("Colour palette: ink \"{}\" has the colour name \"{}\", which is not an ink; it is left out",
                               ink.name, ink.colorName);
            continue;
        }
        palette->colorItems.push_back({ink.name, *name, ink.paintingItem, ink.gradientColor1, ink.gradientColor2});
    }
    for (const auto& pack : data.packStartColors) {
        auto packName = PackNamesFromString(pack.packNames);
        if (!packName) {
            engine::Log::Error("Colour palette: pack \"{}\" names the colour pack \"{}\", which does not exist; it is left out",
                               pack.name, pack.packNames);
            // An unknown pack is dropped with all its items, whereas an unknown ink inside a known
            // pack costs only that ink.
            continue;
        }
        PackStartColor p{pack.name, *packName, {}};
        for (const auto& item : pack.items)
            p.itemStartColors.push_back({item.name, item.colorIndex, Inks(item.startCounterColors, pack.packNames),
                                         Inks(item.startPaitingColors, pack.packNames)});
        palette->packStartColors.push_back(std::move(p));
    }
    return palette;
}

// Returns null both when the key does not resolve and when the file cannot be loaded, so callers
// must check the result.
std::shared_ptr<ColorPalette> ColorPalette::LoadFromContent() {
    const std::string key = ContentKeys::Palette();
    auto file = engine::Assets::ResolveFile(key);
    std::shared_ptr<PaletteData> data = file ? PaletteData::LoadFile(*file) : nullptr;
    if (!data) {
        engine::Log::Error("Colour palette: {} is missing or unreadable; the ink bar stays empty", key);
        return nullptr;
    }
    return FromData(*data);
}
