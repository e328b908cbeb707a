#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ZelkoTools {

class Locale;

// Localises the text widget on its object: the widget's text is the sid, replaced by the
// current language's text before the first frame (when a Locale is initialised).
class LocaleText : public engine::Component {
public:
    LocaleText() = default;
    LocaleText(const LocaleText& o) : engine::Component(o), checkForNewLine(o.checkForNewLine), m_sid(o.m_sid) {}

    // Turns the two characters "\N" into a line break.
    bool checkForNewLine = false;
    std::string m_sid;
    engine::Ref<engine::ui::Text> m_label;
    bool m_initialized = false;

    void Start() override;
    void UpdateText(const Locale* a_locale);
    void SetText(const std::string& a_newText, const std::string& a_sid);

    static std::string ReplaceNewLines(const std::string& text);
    // Localises `label` when its text is a sid ("SID_..."): adds a LocaleText beside it; any
    // other text is left as it is. Returns `label`.
    static engine::ui::Text* Localise(engine::ui::Text* label);

private:
    void Show(const std::string& text);
};

}  // namespace ZelkoTools
