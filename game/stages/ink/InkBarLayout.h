#pragma once
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"

// Lines up the bar's bottles left to right in sibling order and sizes the content to them, so
// the scroll view and its arrows page through them. Runs again whenever the bottles change.
class InkBarLayout : public engine::Component {
public:
    InkBarLayout() = default;
    InkBarLayout(const InkBarLayout&) = default;

    void LateUpdate() override;
    void OnEnable() override { _laidOut = ~uint64_t{0}; }
    // Places the children now.
    void Layout();

    float itemWidth = 140, spacing = 26, padding = 80;
    engine::Ref<engine::ui::ScrollRect> scrollRect;

private:
    uint64_t _laidOut = ~uint64_t{0};  // a signature of the children last placed
};
