#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// On the game's canvas: before the first frame, every full-screen panel directly under it gets a
// `UISafeArea`, so no button sits under a notch or under the banner ad. Layers meant to cover the
// whole screen (dimmers, the curtain) are listed in `_wholeScreen` and left as they are.
class SafeAreaFitter : public engine::Component {
public:
    SafeAreaFitter() = default;
    SafeAreaFitter(const SafeAreaFitter&) = default;

    void Start() override;

    std::vector<engine::Ref<engine::GameObject>> _wholeScreen;
    float _bannerReserve = 0;  // reference pixels kept clear for the banner
};
