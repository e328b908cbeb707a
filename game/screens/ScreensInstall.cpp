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
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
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

ui::RectTransform* Widget(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

ui::Image* Shape(GameObject* go, Color color, bool frame = false) {
    auto* img = go->AddComponent<ui::Image>();
    img->sprite = frame ? ui::ShapeSprites::RoundedFrame() : ui::ShapeSprites::RoundedRect();
    img->type = ui::Image::Type::Sliced;
    img->SetColor(color);
    img->raycastTarget = false;
    return img;
}

ui::Text* Caption(GameObject* parent, const char* name, const char* sid, float size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<ui::RectTransform>()->Stretch();
    auto* text = go->AddComponent<ui::Text>();
    text->fontSize = size;
    text->SetColor(Color::white());
    text->raycastTarget = false;
    text->SetText(sid);
    go->AddComponent<ZelkoTools::LocaleText>()->m_sid = sid;
    return text;
}

struct TooltipLook {
    TooltipSelectorType type;
    const char* sid;
    Vector2 from, to;  // the finger's path, relative to the hint's centre
    bool swipe;
    SwipeTooltip::Purpose purpose;
    SwipeTooltip::SwipeDirection direction;
};

// One tooltip: a track with a finger running along it and a caption under it.
GameObject* BuildTooltip(GameObject* root, const TooltipLook& look) {
    GameObject* tooltip = GameObject::Create(std::string(EnumName(look.type)), root);
    tooltip->SetActive(false);
    tooltip->AddComponent<ui::RectTransform>()->Stretch();

    ui::RectTransform* hint = Widget("Hint", tooltip, {0.5f, 0.36f}, {0, 0}, {620, 620});
    const Vector2 span = look.to - look.from;
    const bool vertical = std::fabs(span.y) > std::fabs(span.x);
    if (look.swipe) {
        ui::RectTransform* track = Widget("Track", hint->gameObject(), {0.5f, 0.5f}, (look.from + look.to) * 0.5f,
                                          vertical ? Vector2{70, std::fabs(span.y) + 70} : Vector2{std::fabs(span.x) + 70, 70});
        Shape(track->gameObject(), Color(1, 1, 1, 0.28f));
    } else {
        ui::RectTransform* ring = Widget("Track", hint->gameObject(), {0.5f, 0.5f}, {0, 0}, {560, 300});
        Shape(ring->gameObject(), Color(1, 1, 1, 0.45f), true);
    }
    ui::RectTransform* finger = Widget("Finger", hint->gameObject(), {0.5f, 0.5f}, look.from, {110, 110});
    Shape(finger->gameObject(), Color(1, 1, 1, 0.95f));
    ui::RectTransform* dot = Widget("FingerDot", finger->gameObject(), {0.5f, 0.5f}, {0, 0}, {54, 54});
    Shape(dot->gameObject(), Color(0.91f, 0.27f, 0.42f, 1));

    auto* motion = tooltip->AddComponent<GestureHintMotion>();
    motion->_finger = finger;
    if (look.swipe) {
        motion->_waypoints = {look.from, look.to};
        motion->_duration = 0.9f;
    } else {
        // A lying figure eight.
        for (int i = 0; i < 32; ++i) {
            const float t = static_cast<float>(i) / 32.0f * 6.2831853f;
            const float d = 1.0f + std::sin(t) * std::sin(t);
            motion->_waypoints.push_back({260.0f * std::cos(t) / d, 260.0f * std::sin(t) * std::cos(t) / d});
        }
        motion->_duration = 2.0f;
    }

    ui::RectTransform* pill = Widget("CaptionPanel", tooltip, {0.5f, 0.36f}, {0, -400}, {560, 120});
    Shape(pill->gameObject(), Color(0.08f, 0.08f, 0.12f, 0.78f));
    Caption(pill->gameObject(), "Caption", look.sid, 60);

    if (look.swipe) {
        auto* detector = tooltip->AddComponent<SwipeTooltip>();
        detector->_purpose = look.purpose;
        detector->_swipeDirection = look.direction;
    }
    return tooltip;
}

}  // namespace

GestureTooltipObjects InstallGestureTooltips(GameObject& canvas) {
    using P = SwipeTooltip::Purpose;
    using D = SwipeTooltip::SwipeDirection;
    using T = TooltipSelectorType;
    const TooltipLook looks[] = {
        {T::SketchTopSwipe, "SID_SWIPE_UP", {0, -220}, {0, 220}, true, P::RemoveSketch, D::Top},
        {T::MachineRightSwipe, "SID_SWIPE_RIGHT", {-220, 0}, {220, 0}, true, P::RotateTattooMachine, D::Right},
        {T::MachineLeftSwipe, "SID_SWIPE_LEFT", {220, 0}, {-220, 0}, true, P::RotateTattooMachine, D::Left},
        {T::MachineTopSwipe, "SID_SWIPE_UP", {0, -220}, {0, 220}, true, P::TransitionTattooMachine, D::Top},
        {T::DirtDownSwipe, "SID_SWIPE_DOWN", {0, 220}, {0, -220}, true, P::RemoveDirt, D::Down},
        {T::InfinitySign, "SID_PAINT_HINT", {}, {}, false, P::RemoveSketch, D::Top},
    };

    GameObject* root = GameObject::Create("Tooltips", &canvas);
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* selector = root->AddComponent<TooltipSelector>();
    for (const TooltipLook& look : looks) selector->_tooltips.push_back(BuildTooltip(root, look));
    root->SetActive(true);
    return {selector};
}

namespace {

const Color kPink(0.91f, 0.27f, 0.42f, 1);
const Color kFrame(0.13f, 0.11f, 0.15f, 0.97f);
const Color kDark(0.08f, 0.08f, 0.12f, 0.78f);

GameObject* Stretched(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<ui::RectTransform>()->Stretch();
    return go;
}

// A canvas of the screens' own, drawn (and taking the finger) above the game's.
GameObject* OwnCanvas(const char* name, GameObject& near, int order) {
    GameObject* go = near.scene() ? GameObject::CreateIn(*near.scene(), name) : GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<ui::Canvas>()->sortingOrder = order;
    return go;
}

ui::Text* Label(GameObject* parent, const char* name, const std::string& text, float size, Color color = Color::white(),
                bool localised = true) {
    GameObject* go = Stretched(name, parent);
    auto* t = go->AddComponent<ui::Text>();
    t->fontSize = size;
    t->SetColor(color);
    t->raycastTarget = false;
    t->SetText(text);
    if (localised && text.rfind("SID_", 0) == 0) go->AddComponent<ZelkoTools::LocaleText>()->m_sid = text;
    return t;
}

// A full-screen dimmer that takes the taps behind a popup.
ui::Image* Dimmer(const char* name, GameObject* parent, float alpha) {
    GameObject* go = Stretched(name, parent);
    auto* img = go->AddComponent<ui::Image>();
    img->SetColor(Color(0, 0, 0, alpha));
    go->SetActive(false);
    return img;
}

ui::RectTransform* Frame(const char* name, GameObject* parent, Vector2 size) {
    ui::RectTransform* rt = Widget(name, parent, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->sprite = ui::ShapeSprites::RoundedRect();
    img->type = ui::Image::Type::Sliced;
    img->SetColor(kFrame);
    rt->SetLocalScale({0, 0, 0});
    rt->gameObject()->SetActive(false);
    return rt;
}

ui::Button* TextButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size, Color color,
                       const std::string& text, float textSize) {
    ui::RectTransform* rt = Widget(name, parent, anchor, position, size);
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->sprite = ui::ShapeSprites::RoundedRect();
    img->type = ui::Image::Type::Sliced;
    img->SetColor(color);
    auto* button = rt->gameObject()->AddComponent<ui::Button>();
    Label(rt->gameObject(), (std::string(name) + "Label").c_str(), text, textSize);
    return button;
}

// A vertical gradient with soft folds: the salon's curtain.
std::shared_ptr<engine::Sprite> CurtainSprite() {
    static std::weak_ptr<engine::Sprite> cached;
    if (auto s = cached.lock()) return s;
    const int w = 256, h = 64;
    auto tex = std::make_shared<engine::Texture2D>(w, h, "Curtain");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fold = 0.72f + 0.28f * std::cos(static_cast<float>(x) / w * 6.2831853f * 9.0f);
            const float shade = 0.85f + 0.15f * static_cast<float>(h - y) / h;
            const float k = fold * shade;
            tex->SetPixel(x, y, Color(0.50f * k, 0.06f * k, 0.13f * k, 1));
        }
    auto sprite = engine::Sprite::Create(tex, "Curtain");
    cached = sprite;
    return sprite;
}

// The curtain's look: the folds and the logotype in the middle.
struct CurtainLook {
    ui::Image* background;
    ui::RectTransform* logotype;
};

CurtainLook BuildCurtainLook(GameObject* root) {
    GameObject* bg = Stretched("CurtainBackground", root);
    auto* image = bg->AddComponent<ui::Image>();
    image->sprite = CurtainSprite();
    image->type = ui::Image::Type::Filled;
    image->fillMethod = ui::Image::FillMethod::Vertical;
    image->fillOrigin = 1;  // drops from the top
    image->SetFillAmount(1);
    ui::RectTransform* logo = Widget("Logotype", root, {0.5f, 0.56f}, {0, 0}, {760, 380});
    auto* plate = logo->gameObject()->AddComponent<ui::Image>();
    plate->sprite = ui::ShapeSprites::RoundedRect();
    plate->type = ui::Image::Type::Sliced;
    plate->SetColor(Color(0.07f, 0.05f, 0.08f, 0.92f));
    plate->raycastTarget = false;
    ui::RectTransform* ring = Widget("LogotypeFrame", logo->gameObject(), {0.5f, 0.5f}, {0, 0}, {720, 340});
    auto* frame = ring->gameObject()->AddComponent<ui::Image>();
    frame->sprite = ui::ShapeSprites::RoundedFrame();
    frame->type = ui::Image::Type::Sliced;
    frame->SetColor(kPink);
    frame->raycastTarget = false;
    ui::RectTransform* title = Widget("LogotypeTitle", logo->gameObject(), {0.5f, 0.62f}, {0, 0}, {700, 170});
    Label(title->gameObject(), "LogotypeTitleText", "TATTOO", 150, Color(1, 0.92f, 0.85f, 1), false)->fontStyle =
        ui::FontStyle::Bold;
    ui::RectTransform* sub = Widget("LogotypeSubtitle", logo->gameObject(), {0.5f, 0.26f}, {0, 0}, {700, 100});
    Label(sub->gameObject(), "LogotypeSubtitleText", "S A L O N", 76, kPink, false);
    return {image, logo};
}

SettingsPopup* BuildSettings(GameObject* screens) {
    GameObject* root = Stretched("Settings", screens);
    root->SetActive(false);
    auto* popup = root->AddComponent<SettingsPopup>();

    // The gear sits inside the safe area, clear of a notch.
    GameObject* safe = Stretched("SettingsSafeArea", root);
    safe->AddComponent<UISafeArea>();
    ui::RectTransform* gear = Widget("SettingsButton", safe, {0, 1}, {105, -105}, {150, 150});
    auto* gearImage = gear->gameObject()->AddComponent<ui::Image>();
    gearImage->sprite = ui::ShapeSprites::RoundedRect();
    gearImage->type = ui::Image::Type::Sliced;
    gearImage->SetColor(kDark);
    popup->_settingsButton = gear->gameObject()->AddComponent<ui::Button>();
    ui::RectTransform* icon = Widget("SettingsButtonIcon", gear->gameObject(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    auto* iconImage = icon->gameObject()->AddComponent<ui::Image>();
    iconImage->sprite = SettingsIcons::Gear();
    iconImage->raycastTarget = false;
    gear->SetLocalScale({0, 0, 0});

    GameObject* layer = Stretched("SettingsPopup", root);
    popup->_background = Dimmer("SettingsDimmer", layer, 0);
    ui::RectTransform* frame = Frame("SettingsFrame", layer, {880, 1060});
    popup->_popup = frame;
    ui::RectTransform* title = Widget("SettingsTitle", frame->gameObject(), {0.5f, 1}, {0, -110}, {700, 120});
    Label(title->gameObject(), "SettingsTitleText", "SID_SETTINGS", 84)->fontStyle = ui::FontStyle::Bold;

    popup->_gameSettingsButtonsSprites = SettingsIcons::TogglePictures();
    struct Toggle {
        const char* name;
        const char* caption;
        float x;
        engine::Ref<ui::Button>* slot;
    };
    const Toggle toggles[] = {{"MusicButton", "SID_MUSIC", -260, &popup->_musicButton},
                              {"SoundsButton", "SID_SOUNDS", 0, &popup->_soundsButton},
                              {"HapticButton", "SID_HAPTIC", 260, &popup->_hapticButton}};
    for (const Toggle& t : toggles) {
        ui::RectTransform* rt = Widget(t.name, frame->gameObject(), {0.5f, 0.62f}, {t.x, 0}, {220, 220});
        rt->gameObject()->AddComponent<ui::Image>()->sprite = popup->_gameSettingsButtonsSprites[1];
        *t.slot = rt->gameObject()->AddComponent<ui::Button>();
        ui::RectTransform* caption = Widget((std::string(t.name) + "Caption").c_str(), rt->gameObject(), {0.5f, 0},
                                            {0, -60}, {250, 70});
        Label(caption->gameObject(), (std::string(t.name) + "CaptionText").c_str(), t.caption, 44);
        rt->SetLocalScale({0, 0, 0});
        popup->_gameSettingsButtons.push_back(rt);
    }
    ui::Button* privacy = TextButton("PrivacyButton", frame->gameObject(), {0.5f, 0.27f}, {0, 0}, {620, 130},
                                     Color(0.25f, 0.22f, 0.3f, 1), "SID_TERMS", 52);
    privacy->transform()->SetLocalScale({0, 0, 0});
    popup->_privacyButton = privacy;
    popup->_gameSettingsButtons.push_back(static_cast<ui::RectTransform*>(privacy->transform()));
    ui::RectTransform* version = Widget("AppVersion", frame->gameObject(), {0.5f, 0}, {0, 80}, {700, 70});
    popup->_appVersion = Label(version->gameObject(), "AppVersionText", "version", 38, Color(0.7f, 0.7f, 0.75f, 1), false);
    ui::Button* close = TextButton("SettingsCloseButton", frame->gameObject(), {1, 1}, {-30, -30}, {130, 130}, kPink,
                                   "X", 70);
    close->transform()->SetLocalScale({0, 0, 0});
    popup->_closeButton = close;
    popup->_privacyURL = LoadPrivacyUrl();
    root->SetActive(true);
    return popup;
}

MoneyForRewardedAdPopup* BuildGift(GameObject* screens) {
    GameObject* root = Stretched("MoneyForRewardedAdPopup", screens);
    root->SetActive(false);
    auto* gift = root->AddComponent<MoneyForRewardedAdPopup>();
    gift->_background = Dimmer("GiftDimmer", root, 0);
    ui::RectTransform* frame = Frame("GiftFrame", root, {880, 980});
    gift->_popup = frame;
    ui::RectTransform* title = Widget("GiftTitle", frame->gameObject(), {0.5f, 1}, {0, -120}, {760, 130});
    Label(title->gameObject(), "GiftTitleText", "SID_FREE_MONEY", 90, Color(1, 0.85f, 0.35f, 1))->fontStyle =
        ui::FontStyle::Bold;
    ui::RectTransform* coin = Widget("GiftCoin", frame->gameObject(), {0.5f, 0.56f}, {0, 0}, {300, 300});
    auto* coinImage = coin->gameObject()->AddComponent<ui::Image>();
    coinImage->sprite = ui::ShapeSprites::RoundedRect();
    coinImage->type = ui::Image::Type::Sliced;
    coinImage->SetColor(Color(1, 0.78f, 0.25f, 1));
    coinImage->raycastTarget = false;
    Label(coin->gameObject(), "GiftAmount", "+" + std::to_string(MoneyForRewardedAdPopup::AMOUNT_GIFT_MONEY_KEY), 120,
          Color(0.35f, 0.2f, 0.02f, 1), false)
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

WarningPopup* BuildWarning(GameObject* screens) {
    GameObject* root = Stretched("WarningPopup", screens);
    root->SetActive(false);
    auto* warning = root->AddComponent<WarningPopup>();
    warning->_background = Dimmer("WarningDimmer", root, 0.35f)->gameObject();
    ui::RectTransform* frame = Frame("WarningFrame", root, {880, 640});
    warning->_popup = frame;
    ui::RectTransform* title = Widget("WarningTitle", frame->gameObject(), {0.5f, 0.62f}, {0, 0}, {780, 300});
    warning->_title = Label(title->gameObject(), "WarningTitleText", "", 54, Color::white(), false);
    warning->_okButton = TextButton("WarningOkButton", frame->gameObject(), {0.5f, 0.18f}, {0, 0}, {380, 140}, kPink,
                                    "OK", 64);
    root->SetActive(true);
    return warning;
}

AdsBreakPanel* BuildAdsBreak(GameObject* screens) {
    GameObject* root = Stretched("AdsBreakPanel", screens);
    root->SetActive(false);
    GameObject* dimmer = Stretched("AdsBreakDimmer", root);
    dimmer->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.55f));
    ui::RectTransform* frame = Widget("AdsBreakFrame", root, {0.5f, 0.5f}, {0, 0}, {780, 460});
    auto* frameImage = frame->gameObject()->AddComponent<ui::Image>();
    frameImage->sprite = ui::ShapeSprites::RoundedRect();
    frameImage->type = ui::Image::Type::Sliced;
    frameImage->SetColor(kFrame);
    ui::RectTransform* title = Widget("AdsBreakTitle", frame->gameObject(), {0.5f, 1}, {0, -90}, {700, 110});
    Label(title->gameObject(), "AdsBreakTitleText", "SID_AD_BREAK", 70);
    ui::RectTransform* count = Widget("AdsBreakCountdown", frame->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 150});
    ui::Text* countText = Label(count->gameObject(), "AdsBreakCountdownText", "3", 130, Color(1, 0.85f, 0.35f, 1), false);
    countText->fontStyle = ui::FontStyle::Bold;
    ui::RectTransform* track = Widget("AdsBreakSlider", frame->gameObject(), {0.5f, 0}, {0, 80}, {620, 44});
    auto* trackImage = track->gameObject()->AddComponent<ui::Image>();
    trackImage->sprite = ui::ShapeSprites::RoundedRect();
    trackImage->type = ui::Image::Type::Sliced;
    trackImage->SetColor(Color(1, 1, 1, 0.18f));
    auto* slider = track->gameObject()->AddComponent<ui::Slider>();
    slider->SetInteractable(false);
    GameObject* fillArea = Stretched("FillArea", track->gameObject());
    ui::RectTransform* fill = Widget("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {0, 1});
    auto* fillImage = fill->gameObject()->AddComponent<ui::Image>();
    fillImage->sprite = ui::ShapeSprites::RoundedRect();
    fillImage->type = ui::Image::Type::Sliced;
    fillImage->SetColor(kPink);
    fillImage->raycastTarget = false;
    slider->fillRect = fill;
    auto* panel = root->AddComponent<AdsBreakPanel>();
    panel->m_breakSlider = slider;
    panel->m_countdownText = countText;
    root->SetActive(true);  // wakes, subscribes and hides itself
    return panel;
}

}  // namespace

std::string LoadPrivacyUrl() {
    std::string url;
    for (const auto& file : {engine::Application::contentPath() / "config" / "screens_config.json",
                             engine::Application::persistentDataPath() / "screens_config.json"}) {
        std::ifstream in(file);
        if (!in) continue;
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            engine::Log::Warning("{} is not a JSON object; its settings are ignored", file.string());
            continue;
        }
        if (auto it = doc.find("PrivacyURL"); it != doc.end()) {
            if (it->is_string()) url = it->get<std::string>();
            else engine::Log::Warning("\"PrivacyURL\" in {} is not a text; ignored", file.string());
        }
    }
    return url;
}

ScreenObjects InstallScreens(GameObject& canvas) {
    ScreenObjects out;
    GameObject* screens = OwnCanvas("ScreensCanvas", canvas, 10);
    out.settings = BuildSettings(screens);
    out.gift = BuildGift(screens);
    out.warning = BuildWarning(screens);
    out.adsBreak = BuildAdsBreak(screens);
    screens->AddComponent<PopupBackButton>();
    screens->SetActive(true);

    GameObject* fadeCanvas = OwnCanvas("FadeCanvas", canvas, 20);
    GameObject* fadeImage = Stretched("FadeImage", fadeCanvas);
    auto* image = fadeImage->AddComponent<ui::Image>();
    image->SetColor(Color(0.03f, 0.02f, 0.04f, 1));
    image->raycastTarget = false;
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

    float banner = 0;
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->CustomSettings.bUseBanners) banner = 150;
    auto* fitter = canvas.AddComponent<SafeAreaFitter>();
    fitter->_bannerReserve = banner;
    return out;
}

LoadingScreen* InstallLoadingScreen(GameObject& host, engine::Animator* animator,
                                    std::function<float()> loadProgress) {
    GameObject* canvas = OwnCanvas("LoadingCanvas", host, 30);
    CurtainLook look = BuildCurtainLook(canvas);
    ui::RectTransform* track = Widget("LoadingBar", canvas, {0.5f, 0.36f}, {0, 0}, {640, 40});
    auto* trackImage = track->gameObject()->AddComponent<ui::Image>();
    trackImage->sprite = ui::ShapeSprites::RoundedRect();
    trackImage->type = ui::Image::Type::Sliced;
    trackImage->SetColor(Color(0, 0, 0, 0.45f));
    ui::RectTransform* fill = Widget("LoadingBarFill", track->gameObject(), {0.5f, 0.5f}, {0, 0}, {624, 26});
    auto* bar = fill->gameObject()->AddComponent<ui::Image>();
    bar->SetColor(Color(1, 0.8f, 0.85f, 1));
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->SetFillAmount(0);
    ui::RectTransform* label = Widget("LoadingLabel", canvas, {0.5f, 0.36f}, {0, -70}, {500, 80});
    auto* screen = canvas->AddComponent<LoadingScreen>();
    screen->_loadProgress = std::move(loadProgress);
    screen->_animator = animator;
    screen->_bar = bar;
    screen->_logotype = look.logotype;
    screen->_label = Label(label->gameObject(), "LoadingLabelText", "Loading", 48, Color(1, 0.9f, 0.92f, 1), false);
    canvas->SetActive(true);
    return screen;
}

void RegisterScreenTemplates() {
    // The terms gate's panel: shown by the ad manager when it waits on the player's consent.
    engine::Assets::RegisterTemplate("TermsPanel", [](GameObject& root) {
        root.AddComponent<ui::RectTransform>()->Stretch();
        auto* dimmer = Dimmer("TermsDimmer", &root, 0);
        ui::RectTransform* frame = Frame("TermsFrame", &root, {880, 820});
        ui::RectTransform* title = Widget("TermsTitle", frame->gameObject(), {0.5f, 1}, {0, -110}, {760, 120});
        Label(title->gameObject(), "TermsTitleText", "SID_TERMS", 80)->fontStyle = ui::FontStyle::Bold;
        ui::RectTransform* text = Widget("TermsText", frame->gameObject(), {0.5f, 0.55f}, {0, 0}, {760, 300});
        Label(text->gameObject(), "TermsTextBody",
              "By playing you accept the terms of use and the privacy policy. You can read them from the settings at "
              "any time.",
              44, Color(0.9f, 0.9f, 0.92f, 1), false);
        ui::Button* start = TextButton("TermsStartButton", frame->gameObject(), {0.5f, 0.16f}, {0, 0}, {520, 150}, kPink,
                                       "SID_ACCEPT", 60);
        auto* popup = root.AddComponent<TermsPanelPopup>();
        popup->_background = dimmer;
        popup->_popup = frame;
        popup->_startButtonRect = static_cast<ui::RectTransform*>(start->transform());
    });
}

void InstallHaptics() {
    if (GameObject::Find("Haptic")) return;
    GameObject* go = GameObject::Create("Haptic");
    go->SetActive(false);
    engine::Object::DontDestroyOnLoad(go);
    go->AddComponent<Haptic>();
    go->SetActive(true);
}
