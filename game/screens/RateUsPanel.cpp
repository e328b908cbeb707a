#include "game/screens/RateUsPanel.h"

#include "game/screens/PopupBackButton.h"

void RateUsPanel::Show() {
    ZelkoTools::UIRateUs::Show();
    if (engine::GameObject* fx = _raysFx.get()) fx->SetActive(false);
    // The back button closes it like its own close button.
    PopupBackButton::Opened(this, "RateUsPanel", [this] { Close(); });
}

void RateUsPanel::Close() {
    PopupBackButton::Closed(this);
    ZelkoTools::UIRateUs::Close();
    if (engine::GameObject* fx = _raysFx.get()) fx->SetActive(false);
}
