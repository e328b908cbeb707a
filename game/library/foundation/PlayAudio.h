#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/library/foundation/Audio.h"

namespace ZelkoTools {

// Plays sound ids of the library's tables when its object is enabled, disabled or clicked.
class PlayAudio : public engine::Component {
public:
    PlayAudio() = default;
    PlayAudio(const PlayAudio& o)
        : engine::Component(o), onEnableSound(o.onEnableSound), onDisableSound(o.onDisableSound),
          onClickSound(o.onClickSound), type(o.type), onScreenOnly(o.onScreenOnly) {}

    std::string onEnableSound, onDisableSound, onClickSound;
    Audio::ESFXType type = Audio::ESFXType::IN_GAME;
    bool onScreenOnly = false;

    void OnEnable() override;
    void OnDisable() override;
    void Play(const std::string& id);

private:
    int m_clickListener = 0;
};

}  // namespace ZelkoTools
