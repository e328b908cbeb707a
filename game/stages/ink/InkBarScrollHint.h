#pragma once
#include "engine/core/Component.h"

// The hint that invites the player to scroll the ink bar: it goes away on the bus's
// `OnScrollTooltipHided` (a pick, a scroll) and is never shown on the tutorial level.
class InkBarScrollHint : public engine::Component {
public:
    InkBarScrollHint() = default;
    InkBarScrollHint(const InkBarScrollHint&) = default;

    void OnEnable() override;
    void OnDisable() override;
    void Hide();
};
