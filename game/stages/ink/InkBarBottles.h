#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/stages/ink/ColorBottle.h"
#include "game/stages/ink/ColorNames.h"
#include "game/stages/ink/ColorPalette.h"

// Fills the ink bar with the confirmed tattoo's bottles and reorders them for painting: the
// tattoo's contour inks first, then every other palette ink once, in palette order; at the
// painting step the tattoo's painting inks move to the front. The tattoo stage runs these.
class InkBarBottles : public engine::Component {
public:
    InkBarBottles() = default;
    InkBarBottles(const InkBarBottles& o)
        : engine::Component(o), m_contentParent(o.m_contentParent), m_colorBottlePrefab(o.m_colorBottlePrefab) {}

    void Awake() override;

    // Asks the bus for the tattoo's colour pack and index and makes the bottles.
    void InitColorPalette();
    void InitColorItems(const std::vector<const ColorItem*>& items);
    void MoveColorBottlesToPaintingStageOrder();

    const std::vector<ColorNames>& colorNames() const { return m_colorNames; }
    // The bottles in the bar's order, left to right.
    std::vector<ColorBottle*> BottlesInBarOrder() const;

    // Scene settings.
    engine::Ref<engine::Transform> m_contentParent;
    engine::Ref<ColorBottle> m_colorBottlePrefab;

private:
    std::vector<ColorNames> m_colorNames;
    std::vector<engine::Ref<ColorBottle>> m_colorBottles;  // creation order
};
