#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/stages/ink/ColorBottle.h"
#include "game/stages/ink/InkBarBottles.h"
#include "game/stages/ink/InkSelectionBar.h"

// What the ink bar adds to the game scene.
struct InkBarObjects {
    engine::Ref<InkSelectionBar> bar;
    // Where the tattoo stage creates the bottles (its `m_contentParent`) and the template it
    // creates them from (its `m_colorBottlePrefab`, kept inactive outside the canvas).
    engine::Ref<engine::Transform> contentParent;
    engine::Ref<ColorBottle> colorBottlePrefab;
    // Fills and reorders the bottles (the tattoo stage's InitColorPalette and
    // MoveColorBottlesToPaintingStageOrder run it).
    engine::Ref<InkBarBottles> bottles;
};

// Adds the ink bar to the canvas: "InkSelectionBar" with its background, the scroll view
// "InkBarScroll" (content "InkBarContent"), the arrows "InkBarLeftArrow" and "InkBarRightArrow",
// the apply button "ApplyContourColorButton" and the scroll hint "InkBarScrollTooltip". A bottle
// made from the template is named "Ink_" + its ink ("Ink_Red") once Init gives it its ink.
// When it wakes, the bar hands the content's palette to `Config` if that has none yet.
InkBarObjects InstallInkSelectionBar(engine::GameObject& canvas);
