#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The phone's back button (Escape in the window): closes the popup opened last that is still
// open, as its own close button would. With no popup open it does nothing.
class PopupBackButton : public engine::Component {
public:
    PopupBackButton() = default;
    PopupBackButton(const PopupBackButton&) = default;

    // A popup tells when it opens and closes; the close function is what back does to it.
    static void Opened(engine::Component* popup, std::string name, std::function<void()> close);
    static void Closed(engine::Component* popup);
    static bool IsOpen(const engine::Component* popup);
    // Whether a popup other than `popup` is open.
    static bool AnyOpenBesides(const engine::Component* popup);
    // Closes the top popup; false when none is open.
    static bool Back();

    void Update() override;

private:
    struct Entry {
        engine::Ref<engine::Component> popup;
        std::string name;
        std::function<void()> close;
    };
    static void Prune();
    static inline std::vector<Entry> s_open;
};
