/*
 * Builds the stage row and the fill bar in code and returns references to their components. Each
 * bar is switched off before its component is added and switched on once the fields are set, so
 * that the wake-up hooks find them filled in. Both start at scale 0 and appear only through the
 * components' own tweens.
 */
#include "game/rewards/RewardsInstall.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

// The rounded panel, or its frame, as a picture that takes no taps.
ui::Image* Shape(ui::RectTransform* rt, Color color, bool frame = false) {
    return ui::Image::AddSliced(rt->gameObject(), color, false, frame ? ui::ShapeSprites::RoundedFrame() : nullptr);
}

}  // namespace

ProgressBarObjects InstallProgressBars(GameObject& canvas, GameObject* counterSource) {
    ProgressBarObjects out;
    const Color ink(0.91f, 0.27f, 0.42f, 1), dark(0.08f, 0.08f, 0.12f, 0.8f), gold(1, 0.85f, 0.35f, 1);

    // The stage row: three round icons 180 apart, the outline around the current one.
    ui::RectTransform* row = ui::RectTransform::Create("LevelProgressBar", &canvas, {0.5f, 0.955f}, {0, 0}, {620, 130});
    row->gameObject()->SetActive(false);
    auto* level = row->gameObject()->AddComponent<LevelProgressBar>();
    const char* names[] = {"Sketch", "Tattoo", "Clean"};
    for (int i = 0; i < 3; ++i) {
        // Gives x = -180, 0 and 180 for the three icons.
        const float x = -180.0f + 180.0f * static_cast<float>(i);
        ui::RectTransform* icon = ui::RectTransform::Create(std::string("StageIcon") + std::to_string(i + 1),
                                                            row->gameObject(), {0.5f, 0.5f}, {x, 0}, {150, 96});
        Shape(icon, dark);
        ui::Text::CreateLabel(icon->gameObject(), names[i], 30, Color::white(), "Label");
        icon->SetLocalScale({0, 0, 1});
        // The mark sits over the icon's corner: the first one is centred at (-122, 34). It is
        // created after its icon so that it draws on top.
        ui::RectTransform* mark = ui::RectTransform::Create(std::string("StageCheckMark") + std::to_string(i + 1),
                                                            row->gameObject(), {0.5f, 0.5f}, {x + 58, 34}, {46, 46});
        Shape(mark, Color(0.3f, 0.8f, 0.45f, 1));
        ui::Text::CreateLabel(mark->gameObject(), "v", 30, Color::white(), "Tick");
        mark->SetLocalScale({0, 0, 1});
        // Both lists grow together, because `Advance` uses one index for the icon and its mark.
        level->_stageIcons.push_back(icon);
        level->_checkMarkIcons.push_back(mark);
    }
    // Starts on the first icon's place and has the icon's size, so scaling it frames the icon
    // evenly.
    ui::RectTransform* outline = ui::RectTransform::Create("StageOutline", row->gameObject(), {0.5f, 0.5f}, {-180, 0}, {150, 96});
    Shape(outline, gold, true);
    outline->SetLocalScale({0, 0, 1});
    level->_outline = outline;
    // Icons drawn after the outline would cover it: keep the outline last among the siblings.
    row->gameObject()->SetActive(true);
    out.levelBar = level;

    // The stage's fill bar under the row.
    ui::RectTransform* bar = ui::RectTransform::Create("StageProgressBar", &canvas, {0.5f, 0.905f}, {0, 0}, {620, 44});
    // Switched off here because `StageProgressBar::Awake` needs `_filler` to attach its counter
    // driver, and that field is set further down.
    bar->gameObject()->SetActive(false);
    Shape(bar, dark);
    // At 600 by 28 inside 620 by 44, the filler leaves a border of 10 at the sides and 8 above and
    // below.
    ui::RectTransform* fillerRt = ui::RectTransform::Create("StageProgressFiller", bar->gameObject(), {0.5f, 0.5f}, {0, 0}, {600, 28});
    ui::Image* filler = Shape(fillerRt, ink);
    // `Shape` makes a sliced picture, but a fill amount needs the filled type, so the sprite and
    // the type are replaced before the amount is set to empty.
    filler->sprite = nullptr;
    filler->type = ui::Image::Type::Filled;
    filler->fillMethod = ui::Image::FillMethod::Horizontal;
    filler->fillOrigin = 0;
    filler->SetFillAmount(0);
    auto* stage = bar->gameObject()->AddComponent<StageProgressBar>();
    stage->_filler = filler;
    // With a null source, `EnableCounter` leaves the driver's counter list as it is.
    stage->_counterSource = counterSource;
    bar->SetLocalScale({0, 0, 1});
    bar->gameObject()->SetActive(true);
    out.stageBar = stage;
    return out;
}
