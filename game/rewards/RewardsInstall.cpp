#include "game/rewards/RewardsInstall.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

ui::RectTransform* Widget(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

ui::Image* Shape(ui::RectTransform* rt, Color color, bool frame = false) {
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->sprite = frame ? ui::ShapeSprites::RoundedFrame() : ui::ShapeSprites::RoundedRect();
    img->type = ui::Image::Type::Sliced;
    img->SetColor(color);
    img->raycastTarget = false;
    return img;
}

ui::Text* Caption(ui::RectTransform* rt, const std::string& text, float size, Color color) {
    auto* t = rt->gameObject()->AddComponent<ui::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor(color);
    t->raycastTarget = false;
    return t;
}

}  // namespace

ProgressBarObjects InstallProgressBars(GameObject& canvas, GameObject* counterSource) {
    ProgressBarObjects out;
    const Color ink(0.91f, 0.27f, 0.42f, 1), dark(0.08f, 0.08f, 0.12f, 0.8f), gold(1, 0.85f, 0.35f, 1);

    // The stage row: three round icons 180 apart, the outline around the current one.
    ui::RectTransform* row = Widget("LevelProgressBar", &canvas, {0.5f, 0.955f}, {0, 0}, {620, 130});
    row->gameObject()->SetActive(false);
    auto* level = row->gameObject()->AddComponent<LevelProgressBar>();
    const char* names[] = {"Sketch", "Tattoo", "Clean"};
    for (int i = 0; i < 3; ++i) {
        const float x = -180.0f + 180.0f * static_cast<float>(i);
        ui::RectTransform* icon = Widget(std::string("StageIcon") + std::to_string(i + 1), row->gameObject(),
                                         {0.5f, 0.5f}, {x, 0}, {150, 96});
        Shape(icon, dark);
        ui::RectTransform* label = Widget("Label", icon->gameObject(), {0.5f, 0.5f}, {0, 0}, {150, 96});
        Caption(label, names[i], 30, Color::white());
        icon->SetLocalScale({0, 0, 1});
        ui::RectTransform* mark = Widget(std::string("StageCheckMark") + std::to_string(i + 1), row->gameObject(),
                                         {0.5f, 0.5f}, {x + 58, 34}, {46, 46});
        Shape(mark, Color(0.3f, 0.8f, 0.45f, 1));
        ui::RectTransform* tick = Widget("Tick", mark->gameObject(), {0.5f, 0.5f}, {0, 0}, {46, 46});
        Caption(tick, "v", 30, Color::white());
        mark->SetLocalScale({0, 0, 1});
        level->_stageIcons.push_back(icon);
        level->_checkMarkIcons.push_back(mark);
    }
    ui::RectTransform* outline = Widget("StageOutline", row->gameObject(), {0.5f, 0.5f}, {-180, 0}, {150, 96});
    Shape(outline, gold, true);
    outline->SetLocalScale({0, 0, 1});
    level->_outline = outline;
    // Icons drawn after the outline would cover it: keep the outline last among the siblings.
    row->gameObject()->SetActive(true);
    out.levelBar = level;

    // The stage's fill bar under the row.
    ui::RectTransform* bar = Widget("StageProgressBar", &canvas, {0.5f, 0.905f}, {0, 0}, {620, 44});
    bar->gameObject()->SetActive(false);
    Shape(bar, dark);
    ui::RectTransform* fillerRt = Widget("StageProgressFiller", bar->gameObject(), {0.5f, 0.5f}, {0, 0}, {600, 28});
    ui::Image* filler = Shape(fillerRt, ink);
    filler->sprite = nullptr;
    filler->type = ui::Image::Type::Filled;
    filler->fillMethod = ui::Image::FillMethod::Horizontal;
    filler->fillOrigin = 0;
    filler->SetFillAmount(0);
    auto* stage = bar->gameObject()->AddComponent<StageProgressBar>();
    stage->_filler = filler;
    stage->_counterSource = counterSource;
    bar->SetLocalScale({0, 0, 1});
    bar->gameObject()->SetActive(true);
    out.stageBar = stage;
    return out;
}
