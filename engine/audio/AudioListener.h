#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera. Its volume and pause are global: they
// apply to every sound (the static calls work with or without a listener in the scene).
class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;

    static float volume();
    static void SetVolume(float volume);  // 0..1
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
