#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/catalog/TattooPack.h"
#include "game/catalog/TattooPackItem.h"
#include "game/catalog/TattooPacksScroller.h"
#include "game/catalog/TattooPacksSelector.h"

class TutorialController;

// What the pack bar adds to the game scene.
struct TattooPacksBarObjects {
    engine::Ref<TattooPacksSelector> selector;
    engine::Ref<TattooPacksScroller> scroller;
    std::vector<engine::Ref<TattooPack>> packs;          // in catalogue order
    std::vector<engine::Ref<TattooPackItem>> items;      // every pack's tattoos, in catalogue order
};

// Builds the pack bar from the generated catalogue on the interface canvas `canvas`, as the last
// widgets of the canvas so that it lies over the salon's other interface:
// "TattooPacksBar" (with `TattooPacksSelector`, active from the start to hear the sketch stage)
// holding, inactive until the bar is shown, "PacksBackground", the pack pages "PackPages" (the
// paged scroll view with "PreviousPacksPageButton" and "NextPacksPageButton"), one pack button per
// pack named as the catalogue's pack object ("First", "Third", ...) with "<Pack>_BuyButton" and
// "<Pack>_Price" on a locked one, the opened packs "OpenedPack_<number>" with one item per tattoo
// "TattooItem_<pack>_<tattoo>" (the tattoo's number in the asset keys), "ReturnToPacksButton" and
// "TattooSelectionButton". The scroll hint is the caller's to give (`_scrollTooltip` of the
// selector): the bar shows it the first time the pages come up. When `tutorial` is given, its pack steps point at the first pack and
// at the confirm button. A catalogue that cannot be read gives an empty bar and one log line.
TattooPacksBarObjects InstallTattooPacksBar(engine::GameObject& canvas, TutorialController* tutorial = nullptr);
