#include "game/screens/RateUsPanel.h"

void RateUsPanel::Show() {
    ZelkoTools::UIRateUs::Show();
    if (engine::GameObject* fx = _raysFx.get()) fx->SetActive(false);
}

void RateUsPanel::Close() {
    ZelkoTools::UIRateUs::Close();
    if (engine::GameObject* fx = _raysFx.get()) fx->SetActive(false);
}
