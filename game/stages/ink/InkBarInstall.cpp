/*
 * Builds the ink bar's object tree under the given canvas, wires its components to one another and
 * returns references to the parts the tattoo stage works with. Helpers make the pictures, the two
 * arrows and the bottle template. The bar object stays inactive while parts are added and is
 * switched on last, so its components wake with their references in place. It starts in the closed
 * state, with the scroll view, arrows, apply button and hint switched off until InkSelectionBar
 * shows them.
 */
#include "game/stages/ink/InkBarInstall.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GradientTint.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/library/foundation/LocaleText.h"
#include "game/screens/ScrollTooltip.h"
#include "game/stages/ink/InkBarLayout.h"
#include "game/stages/ink/InkBarScrollSwitch.h"
#include "game/stages/ink/InkBottleArt.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// An image of a drawn piece of the bottle or the arrows, whole and untinted.
ui::Image* Art(ui::RectTransform* rt, std::shared_ptr<engine::Sprite> sprite, bool hit) {
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->sprite = std::move(sprite);
    // Of the pieces made through here, the glass alone takes hits; the cap, glint, check mark and
    // chevrons let a tap through to what lies under them.
    img->raycastTarget = hit;
    return img;
}

// The bottle every ink is made from: glass tinted by the ink's gradient, cap, glint, the check
// mark (first child, as the item expects) and the ink's name.
ColorBottle* BuildBottleTemplate(GameObject& holder) {
    ui::RectTransform* root = ui::RectTransform::Create("InkBottle", &holder, {0, 0.5f}, {0, 0}, {140, 210});
    ui::Image* glass = Art(root, InkBottleArt::Glass(), true);
    // The 120 by 200 picture keeps its shape inside the 140 by 210 rect: the scale is the smaller
    // of 140/120 and 210/200, which is 1.05, so it covers 126 by 210. The glint has the same
    // picture size and rect, so the two line up.
    glass->preserveAspect = true;
    auto* gradient = root->gameObject()->AddComponent<ui::GradientTint>();
    gradient->direction = ui::GradientTint::Direction::Vertical;

    // Created before the cap, glint and label to get child index 0; any piece added to the bottle
    // has to come after it.
    ui::RectTransform* check = ui::RectTransform::Create("CheckMark", root->gameObject(), {1, 0}, {-20, 30}, {60, 60});
    Art(check, InkBottleArt::CheckMark(), false);
    check->gameObject()->SetActive(false);
    ui::RectTransform* cap = ui::RectTransform::Create("Cap", root->gameObject(), {0.5f, 1}, {0, -8}, {60, 40});
    Art(cap, InkBottleArt::Cap(), false);
    ui::RectTransform* glint = ui::RectTransform::Create("Glint", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {140, 210});
    Art(glint, InkBottleArt::Glint(), false)->preserveAspect = true;
    ui::RectTransform* name = ui::RectTransform::Create("Label", root->gameObject(), {0.5f, 0}, {0, -22}, {170, 36});
    auto* label = name->gameObject()->AddComponent<ui::Text>();
    label->fontSize = 26;
    label->raycastTarget = false;

    auto* item = root->gameObject()->AddComponent<InkSelectionBarItem>();
    item->_checkMark = check->gameObject();
    auto* bottle = root->gameObject()->AddComponent<ColorBottle>();
    bottle->m_inkSelectionBarItem = item;
    bottle->m_gradient = gradient;
    bottle->m_label = label;
    return bottle;
}

InksBarArrow* BuildArrow(const char* name, GameObject* parent, bool right, ui::ScrollRect* scroll, ui::Scrollbar* bar) {
    // Anchored to its own side of the bar and moved 52 inward, into the 100-wide strip that the
    // scroll view's offsets leave free. The left arrow mirrors the right one.
    ui::RectTransform* rt = ui::RectTransform::Create(name, parent, {right ? 1.0f : 0.0f, 0.5f}, {right ? -52.0f : 52.0f, 10}, {88, 170});
    ui::Image::AddSliced(rt->gameObject(), Color(0.12f, 0.11f, 0.15f, 0.85f), true);
    ui::RectTransform* icon = ui::RectTransform::Create("Chevron", rt->gameObject(), {0.5f, 0.5f}, {0, 0}, {48, 72});
    Art(icon, InkBottleArt::Chevron(right), false)->SetColor(Color(1, 0.86f, 0.4f, 1));
    auto* arrow = rt->gameObject()->AddComponent<InksBarArrow>();
    arrow->_direction = right ? InksBarArrow::ScrollButtonDirection::Right : InksBarArrow::ScrollButtonDirection::Left;
    arrow->_scrollRect = scroll;
    arrow->_scrollbar = bar;
    // Stays off until the bar has finished opening, when InkSelectionBar::Show switches both
    // arrows on.
    rt->gameObject()->SetActive(false);
    return arrow;
}

}  // namespace

// Each call builds a new bar and a new template holder without looking for earlier ones, so a
// canvas needs one call.
InkBarObjects InstallInkSelectionBar(GameObject& canvas) {
    InkBarObjects out;

    ui::RectTransform* barRect = ui::RectTransform::Create("InkSelectionBar", &canvas, {0.5f, 0}, {0, 0}, {0, 0});
    // InkSelectionBar::Start sets these same anchors again, so a change here has to be made there
    // too or it is lost when the bar starts.
    barRect->SetAnchors({0, 0.06777427f}, {1, 0.2275282f});
    // The closed state that Show animates from: 500 below the resting height and, with the next
    // line, zero wide. The tweens bring these to 0 and 1.
    barRect->SetAnchoredPosition({0, -500});
    barRect->SetLocalScale({0, 1, 1});
    barRect->gameObject()->SetActive(false);  // woken once its parts are wired

    // Must stay child 0, because InkSelectionBar::Start takes the bar's first child and pulls its
    // lower edge down.
    ui::RectTransform* background = ui::RectTransform::Create("InkBarBackground", barRect->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    background->Stretch();
    ui::Image::AddSliced(background->gameObject(), Color(0.09f, 0.08f, 0.11f, 0.88f), false);

    // Child 1: the scroll view that holds the bottles.
    ui::RectTransform* scrollRt = ui::RectTransform::Create("InkBarScroll", barRect->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    scrollRt->Stretch();
    // Leaves 100 free on the left and right for the arrows, and 10 above and below.
    scrollRt->SetOffsetMin({100, 10});
    scrollRt->SetOffsetMax({-100, -10});
    ui::Image::AddSliced(scrollRt->gameObject(), Color(1, 1, 1, 0), true);  // takes drags between bottles
    scrollRt->gameObject()->AddComponent<ui::RectMask2D>();
    ui::RectTransform* content = ui::RectTransform::Create("InkBarContent", scrollRt->gameObject(), {0, 0}, {0, 0}, {0, 0});
    // Pinned to the left edge with a left pivot, so the content grows to the right. Its width is
    // zero until InkBarLayout sizes it: three bottles give 80 + 3 x 140 + 2 x 26 + 80 = 632.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 22});  // clear of the banner at the bottom
    ui::RectTransform* barTrack = ui::RectTransform::Create("InkBarScrollbar", scrollRt->gameObject(), {0.5f, 1}, {0, -4}, {0, 10});
    barTrack->SetAnchors({0.1f, 1}, {0.9f, 1});
    ui::Image::AddSliced(barTrack->gameObject(), Color(1, 1, 1, 0.12f), false);
    ui::RectTransform* handle = ui::RectTransform::Create("Handle", barTrack->gameObject(), {0, 0}, {0, 0}, {0, 0});
    handle->Stretch();
    ui::Image::AddSliced(handle->gameObject(), Color(1, 0.86f, 0.4f, 0.7f), false);
    auto* scrollbar = barTrack->gameObject()->AddComponent<ui::Scrollbar>();
    scrollbar->handleRect = handle;
    auto* scroll = scrollRt->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = scrollRt;
    scroll->vertical = false;
    // Clamped keeps the row from being pulled past its first or last bottle.
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    scroll->horizontalScrollbar = scrollbar;
    auto* layout = content->gameObject()->AddComponent<InkBarLayout>();
    layout->scrollRect = scroll;
    auto* scrollSwitch = scrollRt->gameObject()->AddComponent<InkBarScrollSwitch>();
    scrollSwitch->_scrollRect = scroll;
    // Off for now, so that its wait does not begin before the bar is open; Show enables it after
    // the scrollbar has been run to its start.
    scrollSwitch->SetEnabled(false);
    // This is the object the bar receives as _bar, which Show switches on and Hide switches off
    // when its slide ends.
    scrollRt->gameObject()->SetActive(false);

    InksBarArrow* left = BuildArrow("InkBarLeftArrow", barRect->gameObject(), false, scroll, scrollbar);
    InksBarArrow* right = BuildArrow("InkBarRightArrow", barRect->gameObject(), true, scroll, scrollbar);

    ui::RectTransform* apply = ui::RectTransform::Create("ApplyContourColorButton", barRect->gameObject(), {0.5f, 1}, {0, 140}, {460, 140});
    // Half transparent while no contour ink is chosen; InkSelectionBar::ShowInitialTooltip raises
    // the alpha to 1 at the first pick.
    ui::Image::AddSliced(apply->gameObject(), Color(0.91f, 0.27f, 0.42f, 0.5f), true);
    apply->gameObject()->AddComponent<ui::Button>();
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(apply->gameObject(), "SID_APPLY", 60));
    apply->gameObject()->SetActive(false);

    ui::RectTransform* hint = ui::RectTransform::Create("InkBarScrollTooltip", barRect->gameObject(), {0.5f, 1}, {0, 34}, {560, 56});
    ui::Image::AddSliced(hint->gameObject(), Color(0.09f, 0.08f, 0.11f, 0.8f), false);
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(hint->gameObject(), "SID_CHOOSE_INK", 34, Color(1, 0.92f, 0.7f, 1), "Text"));
    // The pass with false puts a chevron 34 inside the left end, and the pass with true mirrors it
    // at the right end.
    for (bool r : {false, true}) {
        ui::RectTransform* chevron = ui::RectTransform::Create(r ? "Right" : "Left", hint->gameObject(), {r ? 1.0f : 0.0f, 0.5f}, {r ? -34.0f : 34.0f, 0}, {24, 36});
        Art(chevron, InkBottleArt::Chevron(r), false)->SetColor(Color(1, 0.86f, 0.4f, 1));
    }
    hint->gameObject()->AddComponent<ScrollTooltip>();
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
    // The height Show slides to, measured from the anchors, so the opening move runs from -500 to
    // 0.
    bar->_showPosition = 0;

    // The bottle template lives outside the canvas under an inactive holder, so it is never
    // drawn, woken or hit; copies made under the bar's content are.
    GameObject* holder = canvas.scene() ? GameObject::CreateIn(*canvas.scene(), "InkBottleTemplates") : GameObject::Create("InkBottleTemplates");
    holder->SetActive(false);
    out.colorBottlePrefab = BuildBottleTemplate(*holder);
    // Added while the bar is still inactive, so its Awake, which may load the palette, waits for
    // the activation below.
    auto* bottles = barRect->gameObject()->AddComponent<InkBarBottles>();
    bottles->m_contentParent = content;
    bottles->m_colorBottlePrefab = out.colorBottlePrefab;
    out.bottles = bottles;
    out.bar = bar;
    out.contentParent = content;
    // Has to follow all the wiring: enabling InkSelectionBar looks up the apply button through the
    // reference set above.
    barRect->gameObject()->SetActive(true);
    return out;
}
