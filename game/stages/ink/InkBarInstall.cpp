#include "game/stages/ink/InkBarInstall.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GradientTint.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "game/library/foundation/LocaleText.h"
#include "game/stages/ink/InkBarLayout.h"
#include "game/stages/ink/InkBarScrollHint.h"
#include "game/stages/ink/InkBarScrollSwitch.h"
#include "game/stages/ink/InkBottleArt.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

ui::RectTransform* Rect(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

ui::Image* Picture(ui::RectTransform* rt, std::shared_ptr<engine::Sprite> sprite, Color color, bool sliced, bool hit) {
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->sprite = std::move(sprite);
    img->type = sliced ? ui::Image::Type::Sliced : ui::Image::Type::Simple;
    img->SetColor(color);
    img->raycastTarget = hit;
    return img;
}

ui::Text* Label(ui::RectTransform* rt, const std::string& text, float size, const char* sid = nullptr) {
    auto* t = rt->gameObject()->AddComponent<ui::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor(Color(1, 1, 1, 1));
    t->raycastTarget = false;
    if (sid) rt->gameObject()->AddComponent<ZelkoTools::LocaleText>()->m_sid = sid;
    return t;
}

// The bottle every ink is made from: glass tinted by the ink's gradient, cap, glint, the check
// mark (first child, as the item expects) and the ink's name.
ColorBottle* BuildBottleTemplate(GameObject& holder) {
    ui::RectTransform* root = Rect("InkBottle", &holder, {0, 0.5f}, {0, 0}, {140, 210});
    ui::Image* glass = Picture(root, InkBottleArt::Glass(), Color(1, 1, 1, 1), false, true);
    glass->preserveAspect = true;
    auto* gradient = root->gameObject()->AddComponent<ui::GradientTint>();
    gradient->direction = ui::GradientTint::Direction::Vertical;

    ui::RectTransform* check = Rect("CheckMark", root->gameObject(), {1, 0}, {-20, 30}, {60, 60});
    Picture(check, InkBottleArt::CheckMark(), Color(1, 1, 1, 1), false, false);
    check->gameObject()->SetActive(false);
    ui::RectTransform* cap = Rect("Cap", root->gameObject(), {0.5f, 1}, {0, -8}, {60, 40});
    Picture(cap, InkBottleArt::Cap(), Color(1, 1, 1, 1), false, false);
    ui::RectTransform* glint = Rect("Glint", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {140, 210});
    Picture(glint, InkBottleArt::Glint(), Color(1, 1, 1, 1), false, false)->preserveAspect = true;
    ui::RectTransform* name = Rect("Label", root->gameObject(), {0.5f, 0}, {0, -22}, {170, 36});
    ui::Text* label = Label(name, "", 26);

    auto* item = root->gameObject()->AddComponent<InkSelectionBarItem>();
    item->_checkMark = check->gameObject();
    auto* bottle = root->gameObject()->AddComponent<ColorBottle>();
    bottle->m_inkSelectionBarItem = item;
    bottle->m_gradient = gradient;
    bottle->m_label = label;
    return bottle;
}

InksBarArrow* BuildArrow(const char* name, GameObject* parent, bool right, ui::ScrollRect* scroll, ui::Scrollbar* bar) {
    ui::RectTransform* rt = Rect(name, parent, {right ? 1.0f : 0.0f, 0.5f}, {right ? -52.0f : 52.0f, 10}, {88, 170});
    Picture(rt, engine::ui::ShapeSprites::RoundedRect(), Color(0.12f, 0.11f, 0.15f, 0.85f), true, true);
    ui::RectTransform* icon = Rect("Chevron", rt->gameObject(), {0.5f, 0.5f}, {0, 0}, {48, 72});
    Picture(icon, InkBottleArt::Chevron(right), Color(1, 0.86f, 0.4f, 1), false, false);
    auto* arrow = rt->gameObject()->AddComponent<InksBarArrow>();
    arrow->_direction = right ? InksBarArrow::ScrollButtonDirection::Right : InksBarArrow::ScrollButtonDirection::Left;
    arrow->_scrollRect = scroll;
    arrow->_scrollbar = bar;
    rt->gameObject()->SetActive(false);
    return arrow;
}

}  // namespace

InkBarObjects InstallInkSelectionBar(GameObject& canvas) {
    InkBarObjects out;

    ui::RectTransform* barRect = Rect("InkSelectionBar", &canvas, {0.5f, 0}, {0, 0}, {0, 0});
    barRect->SetAnchors({0, 0.06777427f}, {1, 0.2275282f});
    barRect->SetAnchoredPosition({0, -500});
    barRect->SetLocalScale({0, 1, 1});
    barRect->gameObject()->SetActive(false);  // woken once its parts are wired

    ui::RectTransform* background = Rect("InkBarBackground", barRect->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    background->Stretch();
    Picture(background, ui::ShapeSprites::RoundedRect(), Color(0.09f, 0.08f, 0.11f, 0.88f), true, false);

    // Child 1: the scroll view that holds the bottles.
    ui::RectTransform* scrollRt = Rect("InkBarScroll", barRect->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    scrollRt->Stretch();
    scrollRt->SetOffsetMin({100, 10});
    scrollRt->SetOffsetMax({-100, -10});
    Picture(scrollRt, ui::ShapeSprites::RoundedRect(), Color(1, 1, 1, 0), true, true);  // takes drags between bottles
    scrollRt->gameObject()->AddComponent<ui::RectMask2D>();
    ui::RectTransform* content = Rect("InkBarContent", scrollRt->gameObject(), {0, 0}, {0, 0}, {0, 0});
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 22});  // clear of the banner at the bottom
    ui::RectTransform* barTrack = Rect("InkBarScrollbar", scrollRt->gameObject(), {0.5f, 1}, {0, -4}, {0, 10});
    barTrack->SetAnchors({0.1f, 1}, {0.9f, 1});
    Picture(barTrack, ui::ShapeSprites::RoundedRect(), Color(1, 1, 1, 0.12f), true, false);
    ui::RectTransform* handle = Rect("Handle", barTrack->gameObject(), {0, 0}, {0, 0}, {0, 0});
    handle->Stretch();
    Picture(handle, ui::ShapeSprites::RoundedRect(), Color(1, 0.86f, 0.4f, 0.7f), true, false);
    auto* scrollbar = barTrack->gameObject()->AddComponent<ui::Scrollbar>();
    scrollbar->handleRect = handle;
    auto* scroll = scrollRt->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = scrollRt;
    scroll->vertical = false;
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    scroll->horizontalScrollbar = scrollbar;
    auto* layout = content->gameObject()->AddComponent<InkBarLayout>();
    layout->scrollRect = scroll;
    auto* scrollSwitch = scrollRt->gameObject()->AddComponent<InkBarScrollSwitch>();
    scrollSwitch->_scrollRect = scroll;
    scrollSwitch->SetEnabled(false);
    scrollRt->gameObject()->SetActive(false);

    InksBarArrow* left = BuildArrow("InkBarLeftArrow", barRect->gameObject(), false, scroll, scrollbar);
    InksBarArrow* right = BuildArrow("InkBarRightArrow", barRect->gameObject(), true, scroll, scrollbar);

    ui::RectTransform* apply = Rect("ApplyContourColorButton", barRect->gameObject(), {0.5f, 1}, {0, 140}, {460, 140});
    Picture(apply, ui::ShapeSprites::RoundedRect(), Color(0.91f, 0.27f, 0.42f, 0.5f), true, true);
    apply->gameObject()->AddComponent<ui::Button>();
    ui::RectTransform* applyText = Rect("ApplyContourColorButtonLabel", apply->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    applyText->Stretch();
    Label(applyText, "SID_APPLY", 60, "SID_APPLY");
    apply->gameObject()->SetActive(false);

    ui::RectTransform* hint = Rect("InkBarScrollTooltip", barRect->gameObject(), {0.5f, 1}, {0, 34}, {560, 56});
    Picture(hint, ui::ShapeSprites::RoundedRect(), Color(0.09f, 0.08f, 0.11f, 0.8f), true, false);
    ui::RectTransform* hintText = Rect("Text", hint->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    hintText->Stretch();
    Label(hintText, "SID_CHOOSE_INK", 34, "SID_CHOOSE_INK")->SetColor(Color(1, 0.92f, 0.7f, 1));
    for (bool r : {false, true}) {
        ui::RectTransform* chevron = Rect(r ? "Right" : "Left", hint->gameObject(), {r ? 1.0f : 0.0f, 0.5f}, {r ? -34.0f : 34.0f, 0}, {24, 36});
        Picture(chevron, InkBottleArt::Chevron(r), Color(1, 0.86f, 0.4f, 1), false, false);
    }
    hint->gameObject()->AddComponent<InkBarScrollHint>();
    hint->gameObject()->SetActive(false);

    auto* bar = barRect->gameObject()->AddComponent<InkSelectionBar>();
    bar->_inkBar = barRect;
    bar->_bar = scrollRt->gameObject();
    bar->_scrollbar = scrollbar;
    bar->_leftArrow = left;
    bar->_rightArrow = right;
    bar->_applyContourColorButtonRect = apply;
    bar->_scrollTooltip = hint->gameObject();
    bar->_scrollTooltipSwitch = scrollSwitch;
    bar->_showPosition = 0;

    // The bottle template lives outside the canvas under an inactive holder, so it is never
    // drawn, woken or hit; copies made under the bar's content are.
    GameObject* holder = canvas.scene() ? GameObject::CreateIn(*canvas.scene(), "InkBottleTemplates") : GameObject::Create("InkBottleTemplates");
    holder->SetActive(false);
    out.colorBottlePrefab = BuildBottleTemplate(*holder);
    auto* bottles = barRect->gameObject()->AddComponent<InkBarBottles>();
    bottles->m_contentParent = content;
    bottles->m_colorBottlePrefab = out.colorBottlePrefab;
    out.bottles = bottles;
    out.bar = bar;
    out.contentParent = content;
    barRect->gameObject()->SetActive(true);
    return out;
}
