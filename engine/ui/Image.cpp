#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float v) {
    if (std::isnan(v)) return;
    _fillAmount = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine::ui
