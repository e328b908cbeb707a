/*
 * Remembers the sid of a label and shows the text found for it. Start takes the sid from the label
 * itself, UpdateText looks the remembered one up again, and SetText supplies both text and sid
 * directly.
 */
#include "game/library/foundation/LocaleText.h"

#include "engine/core/GameObject.h"
#include "game/library/foundation/Locale.h"

namespace ZelkoTools {

std::string LocaleText::ReplaceNewLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "a\Nb" becomes a, line break, b. A backslash at the very end has no partner and is
        // copied.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'N') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void LocaleText::Show(const std::string& text) {
    if (engine::ui::Text* label = m_label.get()) label->SetText(checkForNewLine ? ReplaceNewLines(text) : text);
}

void LocaleText::Start() {
    // After SetText the label holds a finished text, which must not be read as a sid.
    if (m_initialized || !Locale::Get()) return;
    m_label = gameObject()->GetComponent<engine::ui::Text>();
    if (!m_label) return;
    m_sid = m_label->text();
    Show(Locale::GetText(m_sid));
}

void LocaleText::UpdateText(const Locale* a_locale) {
    if (!a_locale || !m_label) return;
    Show(a_locale->Get(m_sid));
}

engine::ui::Text* LocaleText::Localise(engine::ui::Text* label) {
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (label && label->text().rfind("SID_", 0) == 0) label->gameObject()->AddComponent<LocaleText>()->m_sid = label->text();
    return label;
}

void LocaleText::SetText(const std::string& a_newText, const std::string& a_sid) {
    m_sid = a_sid;
    m_initialized = true;
    // SetText may run before Start, so the label is looked up here too.
    if (!m_label) m_label = gameObject() ? gameObject()->GetComponent<engine::ui::Text>() : nullptr;
    Show(a_newText);
}

}  // namespace ZelkoTools
