#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ZelkoTools {

// A scene's clip list for the library's sound tables, handed over before the first frame.
class SceneAudio : public engine::Component {
public:
    SceneAudio() = default;
    SceneAudio(const SceneAudio&) = default;

    std::vector<std::shared_ptr<engine::AudioClip>> allClips;
    std::shared_ptr<engine::AudioClip> bgMusic;
    bool setBGMusicOnStart = true;

    void Start() override;
};

}  // namespace ZelkoTools
