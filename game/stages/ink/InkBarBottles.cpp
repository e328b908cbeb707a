/*
 * Turns palette inks into bottle objects under the bar's content and later changes their sibling
 * order. Filling asks the event bus for the current tattoo, then passes two lists through
 * InitColorItems, whose record of inks already handled keeps one from getting a second bottle. The
 * painting reorder moves the bottles made there, so it has nothing to move until the bar has been
 * filled.
 */
#include "game/stages/ink/InkBarBottles.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/EventBus.h"

namespace {

const ColorPalette* Palette() {
    if (!Config::Exist()) return nullptr;
    return Config::I()->colorPalette.get();
}

}  // namespace

void InkBarBottles::Awake() {
    // The palette is configuration: the content's own unless the scene gave one.
    if (Config::Exist() && !Config::I()->colorPalette) Config::I()->colorPalette = ColorPalette::LoadFromContent();
}

void InkBarBottles::InitColorPalette() {
    const ColorPalette* palette = Palette();
    if (!palette) {
        engine::Log::Error("Ink bar: there is no colour palette, so the bar has no inks");
        return;
    }
    const PackNames pack = EventBus::OnTattoPackColorNamesGetted.Ask();
    const int index = EventBus::OnTattoPackTattoColorIndex.Ask();
    // A tattoo without start inks is no failure: the bar then opens in plain palette order.
    if (const auto* start = palette->GetColorsByPackNameAndIndex(pack, index)) {
        std::vector<const ColorItem*> items;
        for (ColorNames name : *start)
            if (const ColorItem* item = palette->GetColorItemByColorName(name)) items.push_back(item);
        if (!items.empty()) InitColorItems(items);
    }
    std::vector<const ColorItem*> all;
    for (const auto& item : palette->colorItems) all.push_back(&item);
    InitColorItems(all);
    engine::Log::Info("Ink bar filled with {} inks", m_colorBottles.size());
}

void InkBarBottles::InitColorItems(const std::vector<const ColorItem*>& items) {
    if (!Config::Exist()) return;
    engine::Transform* parent = m_contentParent.get();
    ColorBottle* prefab = m_colorBottlePrefab.get();
    for (const ColorItem* item : items) {
        // Skipping known inks is what joins the two passes. With start inks B, C and a palette of
        // A, B, C, the first pass makes B and C and the second adds A, so the bar reads B, C, A.
        if (!item || std::find(m_colorNames.begin(), m_colorNames.end(), item->colorName) != m_colorNames.end()) continue;
        if (prefab && parent)
            if (ColorBottle* bottle = engine::GameObject::Instantiate(prefab, parent)) {
                bottle->Init(*item);
                m_colorBottles.push_back(bottle);
            }
        // Recorded even when there is no prefab or parent to make a bottle with, so colorNames()
        // still gives the ink order.
        m_colorNames.push_back(item->colorName);
    }
}

void InkBarBottles::MoveColorBottlesToPaintingStageOrder() {
    const ColorPalette* palette = Palette();
    if (!palette) return;
    const PackNames pack = EventBus::OnTattoPackColorNamesGetted.Ask();
    const int index = EventBus::OnTattoPackTattoColorIndex.Ask();
    const auto* painting = palette->GetColorsPaintingColors(pack, index);
    if (!painting || painting->empty()) return;
    // Walked backwards because each move goes to the very front. With painting inks P, Q and a bar
    // of A, P, Q, moving Q gives Q, A, P and moving P then gives P, Q, A.
    for (auto it = painting->rbegin(); it != painting->rend(); ++it)
        for (const auto& ref : m_colorBottles)
            if (ColorBottle* bottle = ref.get(); bottle && bottle->colorNames() == *it) {
                bottle->gameObject()->SetAsFirstSibling();
                break;
            }
}

// Reads the children of the content, not m_colorBottles, because the painting reorder changes
// sibling order and leaves that list as it was created.
std::vector<ColorBottle*> InkBarBottles::BottlesInBarOrder() const {
    std::vector<ColorBottle*> out;
    if (engine::Transform* parent = m_contentParent.get())
        for (size_t i = 0; i < parent->gameObject()->childCount(); ++i)
            if (auto* b = parent->gameObject()->child(i)->GetComponent<ColorBottle>()) out.push_back(b);
    return out;
}
