#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Alpha, interactivity and raycast blocking for a whole subtree. Groups multiply their alpha
// and combine their flags down the tree, unless a group ignores the groups above it.
class CanvasGroup : public engine::Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return _alpha; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group at or above `g`.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const engine::GameObject* g);

private:
    float _alpha = 1;
};

}  // namespace engine::ui
