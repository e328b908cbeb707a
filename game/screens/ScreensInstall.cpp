/*
 * Builds the screens, popups, hints and curtain in code and hands the finished components to the
 * caller. The builders share one pattern: create a root switched off, add the component, fill its
 * references, then switch the root on, so that the component wakes with everything in place.
 * Popups are put together from the same few helpers for the dimmer, the frame and the text
 * buttons. The screens, the fade and the curtain get canvases of their own with rising sorting
 * orders, while the gesture hints and the safe-area fitter go on the game's canvas.
 */
#include "game/screens/ScreensInstall.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/Haptic.h"
#include "game/library/foundation/LocaleText.h"
#include "game/screens/GestureHintMotion.h"
#include "game/screens/PopupBackButton.h"
#include "game/screens/SafeAreaFitter.h"
#include "game/screens/SettingsIcons.h"
#include "game/screens/SwipeTooltip.h"
#include "game/screens/TermsPanelPopup.h"
#include "game/screens/UISafeArea.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The colours shared by the builders below: pink for accents and main buttons, the frame colour
// for popup panels, the translucent dark for caption pills and the gear's plate.
const Color kPink(0.91f, 0.27f, 0.42f, 1);
const Color kFrame(0.13f, 0.11f, 0.15f, 0.97f);
const Color kDark(0.08f, 0.08f, 0.12f, 0.78f);

// One row of the table in `InstallGestureTooltips`. When `swipe` is false, `BuildTooltip` takes
// the figure-eight branch and does not read the path, the purpose or the direction.
struct TooltipLook {
    TooltipSelectorType type;
    const char* sid;
    Vector2 from, to;  // the finger's path, relative to the hint's centre
    bool swipe;
    SwipeTooltip::Purpose purpose;
    SwipeTooltip::SwipeDirection direction;
};

// A finger (a white pad with a pink dot, `size` across) under `hint`, its motion run by a
// GestureHintMotion on `mover` along `waypoints` (relative to the hint's centre).
GestureHintMotion* BuildFinger(GameObject* hint, GameObject* mover, std::vector<Vector2> waypoints, float size,
                               float duration) {
    // The finger starts on the first waypoint, so `waypoints` must not be empty. This read also
    // has to come before the list is moved into the motion below.
    ui::RectTransform* finger = ui::RectTransform::Create("Finger", hint, {0.5f, 0.5f}, waypoints.front(), {size, size});
    ui::Image::AddSliced(finger->gameObject(), Color(1, 1, 1, 0.95f), false);
    // The dot is 49% of the pad, rounded to whole units: a pad of 110 gets a dot of 54, one of 58
    // a dot of 28.
    ui::RectTransform* dot =
        ui::RectTransform::Create("FingerDot", finger->gameObject(), {0.5f, 0.5f}, {0, 0}, {std::round(size * 0.49f), std::round(size * 0.49f)});
    ui::Image::AddSliced(dot->gameObject(), kPink, false);
    auto* motion = mover->AddComponent<GestureHintMotion>();
    motion->_finger = finger;
    motion->_waypoints = std::move(waypoints);
    motion->_duration = duration;
    return motion;
}

// A straight track under `hint` for a finger `width` across to run along from `from` to `to`.
void BuildTrack(GameObject* hint, Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 span = to - from;
    // The longer side of the span decides which way the track lies, so a slanted path would still
    // get an upright or level track.
    const bool vertical = std::fabs(span.y) > std::fabs(span.x);
    // The track is centred between the ends and one finger width longer than the path, so the pad
    // stays on it at both ends. From (0,-220) to (0,220) with width 70 it is 70 by 510.
    ui::RectTransform* track =
        ui::RectTransform::Create("Track", hint, {0.5f, 0.5f}, (from + to) * 0.5f,
                                  vertical ? Vector2{width, std::fabs(span.y) + width} : Vector2{std::fabs(span.x) + width, width});
    ui::Image::AddSliced(track->gameObject(), color, false);
}

// One tooltip: a track with a finger running along it and a caption under it. The figure-eight
// hint of the painting sits higher, with its caption between it and the ink bar under it.
GameObject* BuildTooltip(GameObject* root, const TooltipLook& look) {
    GameObject* tooltip = GameObject::Create(std::string(EnumName(look.type)), root);
    // Each tooltip is left switched off; turning the right one on is not done here but left to
    // whoever holds the list in `TooltipSelector`.
    tooltip->SetActive(false);
    tooltip->AddComponent<ui::RectTransform>()->Stretch();

    const Vector2 anchor{0.5f, look.swipe ? 0.36f : 0.4f};
    ui::RectTransform* hint = ui::RectTransform::Create("Hint", tooltip, anchor, {0, 0}, {620, 620});
    std::vector<Vector2> waypoints;
    if (look.swipe) {
        BuildTrack(hint->gameObject(), look.from, look.to, 70, Color(1, 1, 1, 0.28f));
        waypoints = {look.from, look.to};
    } else {
        // The frame reaches 280 to each side and 150 up and down, which leaves room around the
        // figure eight: its points go no further than 260 sideways and about 92 up or down.
        ui::RectTransform* ring = ui::RectTransform::Create("Track", hint->gameObject(), {0.5f, 0.5f}, {0, 0}, {560, 300});
        ui::Image::AddSliced(ring->gameObject(), Color(1, 1, 1, 0.45f), false, ui::ShapeSprites::RoundedFrame());
        // A lying figure eight.
        for (int i = 0; i < 32; ++i) {
            // The 32 points split a full turn evenly and stop one step short of it, so the
            // starting point is not repeated at the end.
            const float t = static_cast<float>(i) / 32.0f * 6.2831853f;
            // Dividing by 1 + sin² bends the curve into an eight. At i = 0 the point is (260, 0),
            // at i = 8 the cosine is zero and the path crosses the centre, at i = 16 it is at
            // (-260, 0), and at i = 24 it crosses the centre again.
            const float d = 1.0f + std::sin(t) * std::sin(t);
            waypoints.push_back({260.0f * std::cos(t) / d, 260.0f * std::sin(t) * std::cos(t) / d});
        }
    }
    // The motion sits on the tooltip itself while the finger it moves hangs under the hint. A
    // swipe is given 0.9 as its duration and the longer figure eight 2.
    BuildFinger(hint->gameObject(), tooltip, std::move(waypoints), 110, look.swipe ? 0.9f : 2.0f);

    // The caption clears the picture above it. For a swipe its top is at -400 + 60 = -340, under
    // the hint's lower edge at -310; for the figure eight it is at -245 + 55 = -190, under the
    // ring's edge at -150.
    ui::RectTransform* pill = look.swipe ? ui::RectTransform::Create("CaptionPanel", tooltip, anchor, {0, -400}, {560, 120})
                                         : ui::RectTransform::Create("CaptionPanel", tooltip, anchor, {0, -245}, {760, 110});
    ui::Image::AddSliced(pill->gameObject(), kDark, false);
    ZelkoTools::LocaleText::Localise(
        ui::Text::CreateLabel(pill->gameObject(), look.sid, look.swipe ? 60 : 52, Color::white(), "Caption"));

    // The figure-eight tooltip gets no swipe detector, so for that one this function adds only the
    // picture and the caption.
    if (look.swipe) {
        auto* detector = tooltip->AddComponent<SwipeTooltip>();
        detector->_purpose = look.purpose;
        detector->_swipeDirection = look.direction;
    }
    return tooltip;
}

// The scroll hint's animation: "Show" pops its body in, "Hide" shrinks it away.
std::shared_ptr<engine::AnimatorController> ScrollTooltipController() {
    // A weak reference lets hints that exist at the same time share one controller without keeping
    // it alive: once the last holder lets go, the next call builds a new one.
    static std::weak_ptr<engine::AnimatorController> cached;
    if (auto c = cached.lock()) return c;
    auto controller = std::make_shared<engine::AnimatorController>("ScrollTooltip");
    controller->AddTrigger("Show");
    controller->AddTrigger("Hide");
    auto hidden = std::make_shared<engine::AnimationClip>("ScrollTooltipHidden", 0.1f);
    // The clips find the animated object by the name "Body", so the child made in
    // `InstallScrollTooltip` must keep that name.
    hidden->AddScaleKey("Body", 0, {0, 0, 1});
    auto show = std::make_shared<engine::AnimationClip>("ScrollTooltipShow", 0.35f);
    // Scale goes from 0 to 1.1 at 0.25 s and settles at 1 at 0.35 s, the same times and sizes as
    // the default `PopupTweens::PopIn`.
    show->AddScaleKey("Body", 0, {0, 0, 1}).AddScaleKey("Body", 0.25f, {1.1f, 1.1f, 1}).AddScaleKey("Body", 0.35f, {1, 1, 1});
    auto hide = std::make_shared<engine::AnimationClip>("ScrollTooltipHide", 0.1f);
    hide->AddScaleKey("Body", 0, {1, 1, 1}).AddScaleKey("Body", 0.1f, {0, 0, 1});
    controller->AddState("Hidden", hidden);
    controller->AddState("Shown", show);
    controller->AddState("Hiding", hide);
    // Both transitions leave from any state, so a "Hide" can cut in while the hint is still
    // popping in, and a "Show" while it is shrinking.
    controller->AddAnyStateTransition("Shown", 0).If("Show");
    controller->AddAnyStateTransition("Hiding", 0).If("Hide");
    cached = controller;
    return controller;
}

}  // namespace

// Builds the scroll hint under `parent` and returns it with its object still switched off; nothing
// here turns it on. The whole picture hangs under one body, so a single scale animation shows and
// hides all of it.
ScrollTooltip* InstallScrollTooltip(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position) {
    ui::RectTransform* rt = ui::RectTransform::Create(name, &parent, anchor, position, {520, 84});
    GameObject* go = rt->gameObject();
    go->SetActive(false);
    // The animator goes first, so that its reset on waking comes before the hint's "Show".
    go->AddComponent<engine::Animator>()->SetController(ScrollTooltipController());
    GameObject* body = ui::RectTransform::CreateStretched("Body", go)->gameObject();
    // Matches the first key of the show clip, so the hint does not flash at full size before the
    // animation takes over.
    body->transform()->SetLocalScale({0, 0, 1});
    ui::Image::AddSliced(body, kDark, false);
    GameObject* hint = ui::RectTransform::Create("Hint", body, {0, 0.5f}, {125, 0}, {220, 70})->gameObject();
    BuildTrack(hint, {75, 0}, {-75, 0}, 40, Color(1, 1, 1, 0.28f));
    // The motion goes on the hint's root, not on the finger, but the finger itself is under the
    // body and therefore grows and shrinks with it.
    BuildFinger(hint, go, {{75, 0}, {-75, 0}}, 58, 1.1f);
    ui::RectTransform* caption = ui::RectTransform::Create("CaptionPanel", body, {1, 0.5f}, {-150, 0}, {280, 70});
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(caption->gameObject(), "SID_SWIPE_LEFT", 42, Color::white(), "Caption"));
    return go->AddComponent<ScrollTooltip>();
}

// Builds the tooltips from the table below under one stretched root on the game's canvas and
// returns their selector. The tooltips come back switched off although the root is on.
GestureTooltipObjects InstallGestureTooltips(GameObject& canvas) {
    using P = SwipeTooltip::Purpose;
    using D = SwipeTooltip::SwipeDirection;
    using T = TooltipSelectorType;
    // Paths are in units from the hint's centre with y pointing up, so an upward swipe runs from
    // -220 to 220. The path and the direction of a row are separate fields and must agree, as one
    // drives the picture and the other the detector.
    const TooltipLook looks[] = {
        {T::SketchTopSwipe, "SID_SWIPE_UP", {0, -220}, {0, 220}, true, P::RemoveSketch, D::Top},
        {T::MachineRightSwipe, "SID_SWIPE_RIGHT", {-220, 0}, {220, 0}, true, P::RotateTattooMachine, D::Right},
        {T::MachineLeftSwipe, "SID_SWIPE_LEFT", {220, 0}, {-220, 0}, true, P::RotateTattooMachine, D::Left},
        {T::MachineTopSwipe, "SID_SWIPE_UP", {0, -220}, {0, 220}, true, P::TransitionTattooMachine, D::Top},
        {T::DirtDownSwipe, "SID_SWIPE_DOWN", {0, 220}, {0, -220}, true, P::RemoveDirt, D::Down},
        {T::InfinitySign, "SID_PAINT_HINT", {}, {}, false, P::RemoveSketch, D::Top},
    };

    GameObject* root = GameObject::Create("Tooltips", &canvas);
    // Off while the list is being filled, so that the selector does not wake with an empty or
    // partial one.
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* selector = root->AddComponent<TooltipSelector>();
    for (const TooltipLook& look : looks) selector->_tooltips.push_back(BuildTooltip(root, look));
    root->SetActive(true);
    return {selector};
}

namespace {


// A canvas of the screens' own, drawn (and taking the finger) above the game's.
GameObject* OwnCanvas(const char* name, GameObject& near, int order) {
    // The canvas goes into the same scene as `near`, so it belongs with the object it was built
    // for; plain `Create` serves when `near` has no scene.
    GameObject* go = near.scene() ? GameObject::CreateIn(*near.scene(), name) : GameObject::Create(name);
    // Returned switched off. The caller must switch it on after adding its content, or nothing on
    // it will run or show.
    go->SetActive(false);
    go->AddComponent<ui::Canvas>()->sortingOrder = order;
    return go;
}

// A full-screen dimmer that takes the taps behind a popup.
ui::Image* Dimmer(const char* name, GameObject* parent, float alpha) {
    // Comes back switched off, so the popup has to turn it on as well as set its alpha. The
    // settings, gift and terms popups start it at 0, ready to be faded in; the warning passes its
    // final 0.35 at once.
    GameObject* go = ui::RectTransform::CreateStretched(name, parent)->gameObject();
    auto* img = go->AddComponent<ui::Image>();
    img->SetColor(Color(0, 0, 0, alpha));
    go->SetActive(false);
    return img;
}

// A popup's panel in the middle of the screen. It starts both switched off and at scale zero, so
// opening it takes two steps: activate the object, then scale it up, for example with
// `PopupTweens::PopIn`.
ui::RectTransform* Frame(const char* name, GameObject* parent, Vector2 size) {
    ui::RectTransform* rt = ui::RectTransform::Create(name, parent, {0.5f, 0.5f}, {0, 0}, size);
    ui::Image::AddSliced(rt->gameObject(), kFrame, true);
    rt->SetLocalScale({0, 0, 0});
    rt->gameObject()->SetActive(false);
    return rt;
}

// `text` may be a "SID_" key or a plain caption such as "X" or "OK"; either way the label is
// passed through `Localise`.
ui::Button* TextButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size, Color color,
                       const std::string& text, float textSize) {
    ui::Button* button = ui::Button::Create(name, parent, anchor, position, size, color);
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(button->gameObject(), text, textSize));
    return button;
}

// A vertical gradient with soft folds: the salon's curtain.
std::shared_ptr<engine::Sprite> CurtainSprite() {
    // The weak reference only finds a living sprite again. What keeps it alive between levels is
    // the share stored in the engine context below.
    static std::weak_ptr<engine::Sprite> cached;
    if (auto s = cached.lock()) return s;
    const int w = 256, h = 64;
    auto tex = std::make_shared<engine::Texture2D>(w, h, "Curtain");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nine whole waves across the width, so the left and right edges meet at the same
            // brightness. The value swings between 0.72 - 0.28 = 0.44 in the creases and 1 on the
            // ridges.
            const float fold = 0.72f + 0.28f * std::cos(static_cast<float>(x) / w * 6.2831853f * 9.0f);
            // Row 0 has full brightness and the shade falls evenly to about 0.85 in the last row,
            // so the folds do not look flat.
            const float shade = 0.85f + 0.15f * static_cast<float>(h - y) / h;
            const float k = fold * shade;
            tex->SetPixel(x, y, Color(0.50f * k, 0.06f * k, 0.13f * k, 1));
        }
    auto sprite = engine::Sprite::Create(tex, "Curtain");
    cached = sprite;
    // Kept for the run: every level builds the curtain again.
    struct Kept {
        std::shared_ptr<engine::Sprite> sprite;
    };
    // Without an engine context the sprite lives only as long as the images that use it, and is
    // drawn afresh the next time.
    if (engine::EngineContext* context = engine::EngineContext::IfExists()) context->Get<Kept>().sprite = sprite;
    return sprite;
}

// The curtain's look: the folds and the logotype in the middle.
struct CurtainLook {
    ui::Image* background;
    ui::RectTransform* logotype;
};

// Used for both the level curtain and the loading screen, which therefore look alike. The caller
// gets the two parts it has to animate: the background's fill and the logotype's transform.
CurtainLook BuildCurtainLook(GameObject* root) {
    GameObject* bg = ui::RectTransform::CreateStretched("CurtainBackground", root)->gameObject();
    auto* image = bg->AddComponent<ui::Image>();
    image->sprite = CurtainSprite();
    // A filled image shows the part given by its fill amount, so the curtain can open and close by
    // changing one number. It starts at 1, fully closed.
    image->type = ui::Image::Type::Filled;
    image->fillMethod = ui::Image::FillMethod::Vertical;
    image->fillOrigin = 1;  // drops from the top
    image->SetFillAmount(1);
    // The logotype is a sibling of the background, so changing the fill does not cut it. Its ring
    // and its two texts are its children and move and scale with it.
    ui::RectTransform* logo = ui::RectTransform::Create("Logotype", root, {0.5f, 0.56f}, {0, 0}, {760, 380});
    ui::Image::AddSliced(logo->gameObject(), Color(0.07f, 0.05f, 0.08f, 0.92f), false);
    ui::RectTransform* ring = ui::RectTransform::Create("LogotypeFrame", logo->gameObject(), {0.5f, 0.5f}, {0, 0}, {720, 340});
    ui::Image::AddSliced(ring->gameObject(), kPink, false, ui::ShapeSprites::RoundedFrame());
    ui::RectTransform* title = ui::RectTransform::Create("LogotypeTitle", logo->gameObject(), {0.5f, 0.62f}, {0, 0}, {700, 170});
    ui::Text::CreateLabel(title->gameObject(), "TATTOO", 150, Color(1, 0.92f, 0.85f, 1), "LogotypeTitleText")->fontStyle =
        ui::FontStyle::Bold;
    ui::RectTransform* sub = ui::RectTransform::Create("LogotypeSubtitle", logo->gameObject(), {0.5f, 0.26f}, {0, 0}, {700, 100});
    ui::Text::CreateLabel(sub->gameObject(), "S A L O N", 76, kPink, "LogotypeSubtitleText");
    return {image, logo};
}

// Builds the gear button and the settings popup under one root, which stays off until the popup
// component has all its references.
SettingsPopup* BuildSettings(GameObject* screens) {
    GameObject* root = ui::RectTransform::CreateStretched("Settings", screens)->gameObject();
    root->SetActive(false);
    auto* popup = root->AddComponent<SettingsPopup>();

    // The gear sits inside the safe area, clear of a notch.
    GameObject* safe = ui::RectTransform::CreateStretched("SettingsSafeArea", root)->gameObject();
    safe->AddComponent<UISafeArea>();
    ui::RectTransform* gear = ui::RectTransform::Create("SettingsButton", safe, {0, 1}, {105, -105}, {150, 150});
    ui::Image::AddSliced(gear->gameObject(), kDark, true);
    popup->_settingsButton = gear->gameObject()->AddComponent<ui::Button>();
    ui::RectTransform* icon = ui::RectTransform::Create("SettingsButtonIcon", gear->gameObject(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    auto* iconImage = icon->gameObject()->AddComponent<ui::Image>();
    iconImage->sprite = SettingsIcons::Gear();
    // The picture lies over the button, so it must let taps through to the gear beneath.
    iconImage->raycastTarget = false;
    // The gear starts invisible at scale zero and has to be scaled up before the player can see
    // it.
    gear->SetLocalScale({0, 0, 0});

    // A sibling of the safe area and not its child, so the dimmer stretches over the whole screen,
    // the strip beside a notch included.
    GameObject* layer = ui::RectTransform::CreateStretched("SettingsPopup", root)->gameObject();
    popup->_background = Dimmer("SettingsDimmer", layer, 0);
    ui::RectTransform* frame = Frame("SettingsFrame", layer, {880, 1060});
    popup->_popup = frame;
    ui::RectTransform* title = ui::RectTransform::Create("SettingsTitle", frame->gameObject(), {0.5f, 1}, {0, -110}, {700, 120});
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(title->gameObject(), "SID_SETTINGS", 84, Color::white(), "SettingsTitleText"))->fontStyle = ui::FontStyle::Bold;

    // Must be filled before the toggles are built, since each takes its first picture from index
    // 1; the list therefore needs at least two entries.
    popup->_gameSettingsButtonsSprites = SettingsIcons::TogglePictures();
    struct Toggle {
        const char* name;
        const char* caption;
        float x;
        // Points at the popup's own field for this button, so that one loop can build all three
        // toggles and still store each in the right place.
        engine::Ref<ui::Button>* slot;
    };
    const Toggle toggles[] = {{"MusicButton", "SID_MUSIC", -260, &popup->_musicButton},
                              {"SoundsButton", "SID_SOUNDS", 0, &popup->_soundsButton},
                              {"HapticButton", "SID_HAPTIC", 260, &popup->_hapticButton}};
    for (const Toggle& t : toggles) {
        ui::RectTransform* rt = ui::RectTransform::Create(t.name, frame->gameObject(), {0.5f, 0.62f}, {t.x, 0}, {220, 220});
        rt->gameObject()->AddComponent<ui::Image>()->sprite = popup->_gameSettingsButtonsSprites[1];
        *t.slot = rt->gameObject()->AddComponent<ui::Button>();
        ui::RectTransform* caption = ui::RectTransform::Create(std::string(t.name) + "Caption", rt->gameObject(), {0.5f, 0}, {0, -60}, {250, 70});
        ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(caption->gameObject(), t.caption, 44, Color::white(), std::string(t.name) + "CaptionText"));
        rt->SetLocalScale({0, 0, 0});
        // The order of this list is music, sounds, haptic and then the privacy button, which is
        // added after the loop.
        popup->_gameSettingsButtons.push_back(rt);
    }
    ui::Button* privacy = TextButton("PrivacyButton", frame->gameObject(), {0.5f, 0.27f}, {0, 0}, {620, 130},
                                     Color(0.25f, 0.22f, 0.3f, 1), "SID_TERMS", 52);
    privacy->transform()->SetLocalScale({0, 0, 0});
    popup->_privacyButton = privacy;
    // The cast is unchecked and relies on the button having been laid out with a `RectTransform`.
    popup->_gameSettingsButtons.push_back(static_cast<ui::RectTransform*>(privacy->transform()));
    ui::RectTransform* version = ui::RectTransform::Create("AppVersion", frame->gameObject(), {0.5f, 0}, {0, 80}, {700, 70});
    popup->_appVersion = ui::Text::CreateLabel(version->gameObject(), "version", 38, Color(0.7f, 0.7f, 0.75f, 1), "AppVersionText");
    ui::Button* close = TextButton("SettingsCloseButton", frame->gameObject(), {1, 1}, {-30, -30}, {130, 130}, kPink,
                                   "X", 70);
    close->transform()->SetLocalScale({0, 0, 0});
    // Also starts at scale zero but is not in `_gameSettingsButtons`, so the popup has to bring it
    // in separately.
    popup->_closeButton = close;
    // Read once, while the popup is built; a later change to the config files shows up when the
    // screens are next installed.
    popup->_privacyURL = LoadPrivacyUrl();
    root->SetActive(true);
    return popup;
}

// Builds the rewarded-money popup, switched off until its references are set. It hands over the
// rects of the two buttons, not the `Button` components, which are private to the popup.
MoneyForRewardedAdPopup* BuildGift(GameObject* screens) {
    GameObject* root = ui::RectTransform::CreateStretched("MoneyForRewardedAdPopup", screens)->gameObject();
    root->SetActive(false);
    auto* gift = root->AddComponent<MoneyForRewardedAdPopup>();
    gift->_background = Dimmer("GiftDimmer", root, 0);
    ui::RectTransform* frame = Frame("GiftFrame", root, {880, 980});
    gift->_popup = frame;
    ui::RectTransform* title = ui::RectTransform::Create("GiftTitle", frame->gameObject(), {0.5f, 1}, {0, -120}, {760, 130});
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(title->gameObject(), "SID_FREE_MONEY", 90, Color(1, 0.85f, 0.35f, 1), "GiftTitleText"))->fontStyle =
        ui::FontStyle::Bold;
    ui::RectTransform* coin = ui::RectTransform::Create("GiftCoin", frame->gameObject(), {0.5f, 0.56f}, {0, 0}, {300, 300});
    ui::Image::AddSliced(coin->gameObject(), Color(1, 0.78f, 0.25f, 1), false);
    // Takes the number from the popup's constant, so the label reads "+50" and cannot drift from
    // that value.
    ui::Text::CreateLabel(coin->gameObject(), "+" + std::to_string(MoneyForRewardedAdPopup::AMOUNT_GIFT_MONEY_KEY), 120, Color(0.35f, 0.2f, 0.02f, 1), "GiftAmount")
        ->fontStyle = ui::FontStyle::Bold;
    ui::Button* watch = TextButton("WatchAdButton", frame->gameObject(), {0.5f, 0.2f}, {0, 0}, {700, 170}, kPink,
                                   "SID_WATCH_AD", 54);
    watch->transform()->SetLocalScale({0, 0, 0});
    gift->_watchAdButtonRect = static_cast<ui::RectTransform*>(watch->transform());
    ui::Button* close = TextButton("GiftCloseButton", frame->gameObject(), {1, 1}, {-30, -30}, {130, 130},
                                   Color(0.3f, 0.28f, 0.34f, 1), "X", 70);
    close->transform()->SetLocalScale({0, 0, 0});
    gift->_closeButtonRect = static_cast<ui::RectTransform*>(close->transform());
    root->SetActive(true);
    return gift;
}

// Builds the warning popup. Unlike the settings and gift buttons, the OK button keeps its normal
// scale and simply appears together with the frame.
WarningPopup* BuildWarning(GameObject* screens) {
    GameObject* root = ui::RectTransform::CreateStretched("WarningPopup", screens)->gameObject();
    root->SetActive(false);
    auto* warning = root->AddComponent<WarningPopup>();
    // The popup receives the dimmer's object and not its image, and the alpha already equals
    // `PopupTweens::DIMMER_ALPHA`, so switching the object on is enough to darken the screen.
    warning->_background = Dimmer("WarningDimmer", root, 0.35f)->gameObject();
    ui::RectTransform* frame = Frame("WarningFrame", root, {880, 640});
    warning->_popup = frame;
    ui::RectTransform* title = ui::RectTransform::Create("WarningTitle", frame->gameObject(), {0.5f, 0.62f}, {0, 0}, {780, 300});
    // Left empty because the message is not known yet; the popup holds the label so that it can be
    // filled in later.
    warning->_title = ui::Text::CreateLabel(title->gameObject(), "", 54, Color::white(), "WarningTitleText");
    warning->_okButton = TextButton("WarningOkButton", frame->gameObject(), {0.5f, 0.18f}, {0, 0}, {380, 140}, kPink,
                                    "OK", 64);
    root->SetActive(true);
    return warning;
}

// Builds the countdown panel shown around an ad break. It does without `Dimmer` and `Frame`,
// because those start switched off or at scale zero, while here the parts stay on and the root
// alone shows or hides them.
AdsBreakPanel* BuildAdsBreak(GameObject* screens) {
    GameObject* root = ui::RectTransform::CreateStretched("AdsBreakPanel", screens)->gameObject();
    root->SetActive(false);
    GameObject* dimmer = ui::RectTransform::CreateStretched("AdsBreakDimmer", root)->gameObject();
    dimmer->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.55f));
    ui::RectTransform* frame = ui::RectTransform::Create("AdsBreakFrame", root, {0.5f, 0.5f}, {0, 0}, {780, 460});
    ui::Image::AddSliced(frame->gameObject(), kFrame, true);
    ui::RectTransform* title = ui::RectTransform::Create("AdsBreakTitle", frame->gameObject(), {0.5f, 1}, {0, -90}, {700, 110});
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(title->gameObject(), "SID_AD_BREAK", 70, Color::white(), "AdsBreakTitleText"));
    ui::RectTransform* count = ui::RectTransform::Create("AdsBreakCountdown", frame->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 150});
    ui::Text* countText = ui::Text::CreateLabel(count->gameObject(), "3", 130, Color(1, 0.85f, 0.35f, 1), "AdsBreakCountdownText");
    countText->fontStyle = ui::FontStyle::Bold;
    ui::RectTransform* track = ui::RectTransform::Create("AdsBreakSlider", frame->gameObject(), {0.5f, 0}, {0, 80}, {620, 44});
    ui::Image::AddSliced(track->gameObject(), Color(1, 1, 1, 0.18f), true);
    auto* slider = track->gameObject()->AddComponent<ui::Slider>();
    // The slider serves as a progress bar, so the player must not be able to drag it.
    slider->SetInteractable(false);
    GameObject* fillArea = ui::RectTransform::CreateStretched("FillArea", track->gameObject())->gameObject();
    ui::RectTransform* fill = ui::RectTransform::Create("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
    // Pinned to the left edge over the full height and with zero size, the fill has no width until
    // the slider stretches it through `fillRect`.
    fill->SetAnchors({0, 0}, {0, 1});
    ui::Image::AddSliced(fill->gameObject(), kPink, false);
    slider->fillRect = fill;
    auto* panel = root->AddComponent<AdsBreakPanel>();
    panel->m_breakSlider = slider;
    panel->m_countdownText = countText;
    root->SetActive(true);  // wakes, subscribes and hides itself
    return panel;
}

}  // namespace

// Reads the privacy address from the config shipped with the game and then from the one in the
// player's data folder. The later file wins: if both hold a text, the second is returned. With
// neither, the result is an empty string.
std::string LoadPrivacyUrl() {
    std::string url;
    for (const auto& file : {engine::Application::contentPath() / "config" / "screens_config.json",
                             engine::Application::persistentDataPath() / "screens_config.json"}) {
        std::ifstream in(file);
        // Either file may be absent, which is normal and passes without a warning.
        if (!in) continue;
        // The last argument turns exceptions off, so broken JSON comes back as a discarded value
        // and is handled by the check below instead of ending the start-up.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            engine::Log::Warning("{} is not a JSON object; its settings are ignored", file.string());
            continue;
        }
        if (auto it = doc.find("PrivacyURL"); it != doc.end()) {
            // A value of the wrong type only logs a warning, so an address found in the earlier
            // file stays in force.
            if (it->is_string()) url = it->get<std::string>();
            else engine::Log::Warning("\"PrivacyURL\" in {} is not a text; ignored", file.string());
        }
    }
    return url;
}

// Builds the popups, the fade and the curtain on three canvases with orders 10, 20 and 30, so the
// fade covers the popups and the curtain covers both. The returned pointers are plain references
// to components that the scene objects hold.
ScreenObjects InstallScreens(GameObject& canvas) {
    ScreenObjects out;
    GameObject* screens = OwnCanvas("ScreensCanvas", canvas, 10);
    out.settings = BuildSettings(screens);
    out.gift = BuildGift(screens);
    out.warning = BuildWarning(screens);
    out.adsBreak = BuildAdsBreak(screens);
    // The list of open popups is static, but reading the back button happens in `Update`, so one
    // instance has to live on an active object.
    screens->AddComponent<PopupBackButton>();
    // Switched on after all four popups and the back-button listener are in place, so none of them
    // starts on a half-built canvas.
    screens->SetActive(true);

    GameObject* fadeCanvas = OwnCanvas("FadeCanvas", canvas, 20);
    GameObject* fadeImage = ui::RectTransform::CreateStretched("FadeImage", fadeCanvas)->gameObject();
    auto* image = fadeImage->AddComponent<ui::Image>();
    image->SetColor(Color(0.03f, 0.02f, 0.04f, 1));
    // This canvas lies above the popups, so an image that took taps would block them.
    image->raycastTarget = false;
    // The colour is opaque from the start; disabling the image is what keeps the screen visible
    // until a fade begins.
    image->SetEnabled(false);
    auto* fade = fadeCanvas->AddComponent<FadeCanvas>();
    fade->_fadeImage = image;
    fadeCanvas->SetActive(true);
    out.fade = fade;

    GameObject* curtainCanvas = OwnCanvas("CurtainCanvas", canvas, 30);
    CurtainLook look = BuildCurtainLook(curtainCanvas);
    look.background->raycastTarget = true;  // while closed nothing behind it takes a tap
    auto* curtain = curtainCanvas->AddComponent<CurtainController>();
    curtain->_background = look.background;
    curtain->_logotype = look.logotype;
    curtainCanvas->SetActive(true);
    out.curtain = curtain;

    // Space is reserved only when an ads manager exists and has banners on. The manager must
    // therefore be set up before this call, as the value is not looked at again here.
    float banner = 0;
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->CustomSettings.bUseBanners) banner = 150;
    // Goes on the game's canvas, not on the three built above. The reserve can be set after adding
    // it, because the fitter reads it in `Start`.
    auto* fitter = canvas.AddComponent<SafeAreaFitter>();
    fitter->_bannerReserve = banner;
    return out;
}

// Builds the loading screen from the curtain's look plus a bar and a label. `loadProgress` is
// stored and called later, so whatever it captures must outlive the screen.
LoadingScreen* InstallLoadingScreen(GameObject& host, engine::Animator* animator,
                                    std::function<float()> loadProgress) {
    GameObject* canvas = OwnCanvas("LoadingCanvas", host, 30);
    CurtainLook look = BuildCurtainLook(canvas);
    ui::RectTransform* track = ui::RectTransform::Create("LoadingBar", canvas, {0.5f, 0.36f}, {0, 0}, {640, 40});
    ui::Image::AddSliced(track->gameObject(), Color(0, 0, 0, 0.45f), true);
    // Slightly smaller than its track, which leaves a rim of 8 units at each end and 7 above and
    // below.
    ui::RectTransform* fill = ui::RectTransform::Create("LoadingBarFill", track->gameObject(), {0.5f, 0.5f}, {0, 0}, {624, 26});
    auto* bar = fill->gameObject()->AddComponent<ui::Image>();
    bar->SetColor(Color(1, 0.8f, 0.85f, 1));
    // The bar keeps its full size and shows progress through its fill amount, from the left edge
    // and starting empty.
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->SetFillAmount(0);
    ui::RectTransform* label = ui::RectTransform::Create("LoadingLabel", canvas, {0.5f, 0.36f}, {0, -70}, {500, 80});
    auto* screen = canvas->AddComponent<LoadingScreen>();
    screen->_loadProgress = std::move(loadProgress);
    screen->_animator = animator;
    screen->_bar = bar;
    screen->_logotype = look.logotype;
    screen->_label = ui::Text::CreateLabel(label->gameObject(), "Loading", 48, Color(1, 0.9f, 0.92f, 1), "LoadingLabelText");
    // Last, so that `LoadingScreen` wakes with its bar, label and progress function already set.
    canvas->SetActive(true);
    return screen;
}

// Registers a builder and builds nothing yet. The builder captures nothing and works only on the
// root it is given, so it does not matter that this function has long returned, and each use gets
// its own panel.
void RegisterScreenTemplates() {
    // The terms gate's panel: shown by the ad manager when it waits on the player's consent.
    engine::Assets::RegisterTemplate("TermsPanel", [](GameObject& root) {
        root.AddComponent<ui::RectTransform>()->Stretch();
        auto* dimmer = Dimmer("TermsDimmer", &root, 0);
        ui::RectTransform* frame = Frame("TermsFrame", &root, {880, 820});
        ui::RectTransform* title = ui::RectTransform::Create("TermsTitle", frame->gameObject(), {0.5f, 1}, {0, -110}, {760, 120});
        ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(title->gameObject(), "SID_TERMS", 80, Color::white(), "TermsTitleText"))->fontStyle = ui::FontStyle::Bold;
        ui::RectTransform* text = ui::RectTransform::Create("TermsText", frame->gameObject(), {0.5f, 0.55f}, {0, 0}, {760, 300});
        ui::Text::CreateLabel(text->gameObject(), "By playing you accept the terms of use and the privacy policy. You can read them from the settings at "
              "any time.", 44, Color(0.9f, 0.9f, 0.92f, 1), "TermsTextBody");
        ui::Button* start = TextButton("TermsStartButton", frame->gameObject(), {0.5f, 0.16f}, {0, 0}, {520, 150}, kPink,
                                       "SID_ACCEPT", 60);
        // Added after the dimmer, the frame and the button exist, so its three references can be
        // filled straight away.
        auto* popup = root.AddComponent<TermsPanelPopup>();
        popup->_background = dimmer;
        popup->_popup = frame;
        popup->_startButtonRect = static_cast<ui::RectTransform*>(start->transform());
    });
}

// Creates the one haptics object for the whole run. It outlives scene changes, so the search by
// name makes later calls do nothing; the name searched for and the name given must stay the same.
void InstallHaptics() {
    if (GameObject::Find("Haptic")) return;
    GameObject* go = GameObject::Create("Haptic");
    // Off until it is marked to survive scene loads and has its component, so `Haptic` wakes on an
    // object that is already set up.
    go->SetActive(false);
    engine::Object::DontDestroyOnLoad(go);
    go->AddComponent<Haptic>();
    go->SetActive(true);
}
