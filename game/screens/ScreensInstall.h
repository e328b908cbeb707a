#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene3d/Animator.h"
#include "game/screens/AdsBreakPanel.h"
#include "game/screens/CurtainController.h"
#include "game/screens/FadeCanvas.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MoneyForRewardedAdPopup.h"
#include "game/screens/ScrollTooltip.h"
#include "game/screens/SettingsPopup.h"
#include "game/screens/TooltipSelector.h"
#include "game/screens/WarningPopup.h"

// What the screens add to the game scene.
struct GestureTooltipObjects {
    engine::Ref<TooltipSelector> selector;
};

struct ScreenObjects {
    engine::Ref<SettingsPopup> settings;
    engine::Ref<MoneyForRewardedAdPopup> gift;
    engine::Ref<WarningPopup> warning;
    engine::Ref<AdsBreakPanel> adsBreak;
    engine::Ref<CurtainController> curtain;
    engine::Ref<FadeCanvas> fade;
};

// Adds the gesture tooltips to the game scene's canvas: "Tooltips" with `TooltipSelector` and one
// hidden child per `TooltipSelector::Type` named after it ("SketchTopSwipe", "MachineLeftSwipe",
// ...); the swipe tooltips carry their `SwipeTooltip` detector. They take no taps.
GestureTooltipObjects InstallGestureTooltips(engine::GameObject& canvas);

// The scroll hint over a view that pages sideways: a hidden object `name` under `parent`, placed
// as RectTransform::Create places it, with its animator ("Show" pops it in, "Hide" shrinks it)
// and `ScrollTooltip`: a finger gliding left along a track beside the caption "SID_SWIPE_LEFT".
// It takes no taps.
ScrollTooltip* InstallScrollTooltip(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                    engine::Vector2 position);

// Adds the game scene's screens and popups, each on a canvas of its own above `canvas`:
// - "ScreensCanvas": the gear "SettingsButton" (top left, hidden until shown) and the settings
//   popup ("SettingsPopup": "MusicButton", "SoundsButton", "HapticButton", "PrivacyButton",
//   "SettingsCloseButton"), the gift "MoneyForRewardedAdPopup" ("WatchAdButton", "GiftCloseButton"),
//   "WarningPopup" ("WarningOkButton") and "AdsBreakPanel";
// - "FadeCanvas" and "CurtainCanvas" (the curtain starts closed: it covers the level until the
//   level opens it);
// - the back button handler, and the safe-area fitting of `canvas`'s full-screen panels.
// Call it after the scene's canvas and its panels exist.
ScreenObjects InstallScreens(engine::GameObject& canvas);

// The loading screen of the start-up scene and "TransitionScene", on a canvas of its own beside
// `host`: its bar follows the animator's "Progress" (when there is an animator) or `loadProgress`.
LoadingScreen* InstallLoadingScreen(engine::GameObject& host, engine::Animator* animator,
                                    std::function<float()> loadProgress);

// Registers the templates the screens offer to others: the terms panel ("TermsPanel").
void RegisterScreenTemplates();

// The haptics component for the whole run (once; later calls find it).
void InstallHaptics();

// The terms-and-privacy address from config/screens_config.json ("PrivacyURL"), which a file of
// that name in the data folder may override; empty when neither gives one.
std::string LoadPrivacyUrl();
