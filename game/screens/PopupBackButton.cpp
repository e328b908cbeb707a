/*
 * Keeps one static list of open popups, oldest first, and on a back press runs the close function
 * of the last one. Entries whose popup has been destroyed are dropped along the way.
 */
#include "game/screens/PopupBackButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

void PopupBackButton::Prune() {
    std::erase_if(s_open, [](const Entry& e) { return e.popup.get() == nullptr; });
}

void PopupBackButton::Opened(engine::Component* popup, std::string name, std::function<void()> close) {
    // Removing an earlier entry first keeps one entry per popup and moves a reopened one to the
    // top.
    Closed(popup);
    s_open.push_back({popup, std::move(name), std::move(close)});
}

void PopupBackButton::Closed(engine::Component* popup) {
    std::erase_if(s_open, [popup](const Entry& e) { return e.popup.get() == popup || e.popup.get() == nullptr; });
}

bool PopupBackButton::IsOpen(const engine::Component* popup) {
    return std::any_of(s_open.begin(), s_open.end(), [popup](const Entry& e) { return e.popup.get() == popup; });
}

bool PopupBackButton::AnyOpenBesides(const engine::Component* popup) {
    return std::any_of(s_open.begin(), s_open.end(), [popup](const Entry& e) {
        const engine::Component* open = e.popup.get();
        return open && open != popup;
    });
}

bool PopupBackButton::Back() {
    Prune();
    if (s_open.empty()) return false;
    // A copy, because `Closed` erases the entry before its name and function are done with.
    Entry top = s_open.back();
    engine::Log::Info("Back button closes {}", top.name);
    // Off the list before closing, so a close function that calls `Closed` again finds nothing to
    // remove.
    Closed(top.popup.get());
    if (top.close) top.close();
    return true;
}

void PopupBackButton::Update() {
    if (engine::Input::backPressed()) Back();
}
