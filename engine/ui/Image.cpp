/*
 * Builds sliced images ready to use and keeps the fill fraction in range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/ShapeSprites.h"

namespace engine::ui {

Image* Image::AddSliced(GameObject* go, Color color, bool raycastTarget, std::shared_ptr<engine::Sprite> sprite) {
    auto* image = go->AddComponent<Image>();
    image->sprite = sprite ? std::move(sprite) : ShapeSprites::RoundedRect();
    image->type = Type::Sliced;
    image->SetColor(color);
    image->raycastTarget = raycastTarget;
    return image;
}

void Image::SetFillAmount(float v) {
    // A NaN would pass through std::clamp, so the old amount stays.
    if (std::isnan(v)) return;
    _fillAmount = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine::ui
