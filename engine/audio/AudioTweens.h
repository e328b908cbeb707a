#pragma once
#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;

// Volume fades. A source's fade has the source as its target (Tweens::Kill(source) stops it;
// it stops by itself when the source dies); the listener's fade has the listener's volume as id.
class AudioTweens {
public:
    static Tween Volume(AudioSource* source, float end, float duration);
    static Tween ListenerVolume(float end, float duration);
    // The key the listener fade is registered under, for Tweens::Kill.
    static const void* ListenerKey();
};

}  // namespace engine
