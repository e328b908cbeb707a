/*
 * Builds volume fades as tweens over a getter and a setter, one for a single source and one for
 * the global listener volume.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween AudioTweens::Volume(AudioSource* source, float end, float duration) {
    if (!source) return {};
    // The lambdas can outlive the source, so they hold a Ref: once it is empty, reads give 0 and
    // writes do nothing.
    Ref<AudioSource> ref(source);
    Tween t = Tweens::To([ref]() { return ref ? ref->volume() : 0.0f; },
                         [ref](float v) {
                             if (AudioSource* s = ref.get()) s->SetVolume(v);
                         },
                         end, duration);
    t.SetTarget(source);
    return t;
}

const void* AudioTweens::ListenerKey() {
    // Only the address matters: it is unique and stays the same for the whole process.
    static const int key = 0;
    return &key;
}

Tween AudioTweens::ListenerVolume(float end, float duration) {
    Tween t = Tweens::To([] { return AudioListener::volume(); }, [](float v) { AudioListener::SetVolume(v); }, end, duration);
    t.SetId(ListenerKey());
    return t;
}

}  // namespace engine
