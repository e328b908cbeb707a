/*
 * Plays a sound id on enable, on disable and on a button click, all through Play, which drops
 * empty ids. The click listener is added in OnEnable and removed in OnDisable through the token
 * kept in m_clickListener.
 */
#include "game/library/foundation/PlayAudio.h"

#include "engine/core/GameObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Button.h"
#include "game/library/foundation/ExtensionMethods.h"

namespace ZelkoTools {

void PlayAudio::OnEnable() {
    if (!onClickSound.empty())
        if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) {
            // The handler goes through a Ref and tests it, so a click that outlives this component
            // does nothing.
            engine::Ref<PlayAudio> self = this;
            m_clickListener = button->onClick.AddListener([self] {
                if (PlayAudio* p = self.get()) p->Play(p->onClickSound);
            });
        }
    Play(onEnableSound);
}

void PlayAudio::OnDisable() {
    if (m_clickListener)
        if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) button->onClick.RemoveListener(m_clickListener);
    m_clickListener = 0;
    Play(onDisableSound);
}

void PlayAudio::Play(const std::string& id) {
    if (id.empty()) return;
    // Without a main camera the test is skipped and the sound plays.
    if (onScreenOnly)
        if (engine::Camera* cam = engine::Camera::main())
            if (!ExtensionMethods::IsOnScreen(cam, transform()->position(), 0, 0)) return;
    Audio::PlaySound(id, -1, type);
}

}  // namespace ZelkoTools
