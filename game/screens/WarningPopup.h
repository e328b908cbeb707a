/*
 * Declares the message box together with its scene references and its two texts, which can be
 * replaced per scene.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/WarningPopupType.h"

// A one-button message box: no ad could be shown, or the tapped tattoo needs another skin area.
class WarningPopup : public engine::Component {
public:
    using Type = WarningPopupType;

    WarningPopup() = default;
    WarningPopup(const WarningPopup&) = default;

    void OnEnable() override;
    void OnDisable() override;

    void Show(Type type);
    void Hide();

    bool isShowing() const { return _isShowing; }

    // Scene settings.
    engine::Ref<engine::GameObject> _background;
    engine::Ref<engine::ui::RectTransform> _popup;
    engine::Ref<engine::ui::Button> _okButton;
    engine::Ref<engine::ui::Text> _title;
    // Shown for each type other than TattooLocked.
    std::string _firstType = "Ads didn't load\r\ncheck your Internet connection and try again";
    std::string _secondType = "Tattoo is available on another skin area";

private:
    // True from Show until Hide begins, so it is already false while the closing animation still
    // plays.
    bool _isShowing = false;
};
