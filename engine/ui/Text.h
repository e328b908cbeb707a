#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text label over the object's rectangle. The window client lays out and draws the glyphs;
// this holds what to show.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    // A label over the whole of `parent`: a child object that fills it, named `name` (the
    // parent's name followed by "Label" when empty), showing `text` centred at `size`. It takes
    // no taps, so the widget under it keeps them.
    static Text* CreateLabel(GameObject* parent, std::string text, float size, Color color = Color::white(),
                             std::string name = {});

    const std::string& text() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;  // a font name; empty: the default font
    bool wrap = true;
    bool autoSize = false;  // shrink to fit, down to `minFontSize`
    float minFontSize = 10;

private:
    std::string _text;
};

}  // namespace engine::ui
