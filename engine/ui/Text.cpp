/*
 * Makes a label as a stretched child object carrying a Text, configured before its pointer is
 * returned.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Text* Text::CreateLabel(GameObject* parent, std::string text, float size, Color color, std::string name) {
    // `parent` is dereferenced here, so an empty `name` needs a non-null parent.
    if (name.empty()) name = parent->name() + "Label";
    RectTransform* rt = RectTransform::CreateStretched(std::move(name), parent);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = size;
    label->SetColor(color);
    label->raycastTarget = false;
    label->SetText(std::move(text));
    return label;
}

}  // namespace engine::ui
