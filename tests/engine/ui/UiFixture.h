#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A canvas on a 1080 x 1920 screen (scale 1: canvas units are pixels) and a helper that makes
// image widgets placed by their centre in screen pixels.
struct UiScene {
    engine::testing::Harness h;
    engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
    engine::ui::Canvas* canvas = canvasObject->AddComponent<engine::ui::Canvas>();

    engine::ui::RectTransform* Rect(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                    engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent ? parent : canvasObject);
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // Anchored at the parent's lower-left corner, so the anchored position is in parent pixels.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return rt;
    }
    engine::ui::Image* Widget(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                              engine::GameObject* parent = nullptr) {
        return Rect(name, center, size, parent)->gameObject()->AddComponent<engine::ui::Image>();
    }
};

}  // namespace uitest
