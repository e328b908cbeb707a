/*
 * Animates one icon from its burst to its landing, each stage started by the end of the one
 * before. SetDistort starts the burst and the swell, the end of the swell calls Fly, and the end
 * of the shrink in flight calls Land. Land pulses the destination, runs the callback, plays the
 * sound and destroys the icon, along with the bunch object if one was given.
 */
#include "game/library/ui/UIResVFXAsync.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/library/foundation/Audio.h"
#include "game/library/foundation/ExtensionMethods.h"

namespace ZelkoTools {

using engine::TransformTweens;
using engine::Vector3;

void UIResVFXAsync::SetDistort(int a_index, engine::Transform* a_dest, engine::GameObject* a_bunchGO,
                               std::function<void()> a_onCompleteAction) {
    m_index = a_index;
    m_dest = a_dest;
    m_bunchGO = a_bunchGO;
    m_onCompleteAction = std::move(a_onCompleteAction);
    // Hidden while it waits its turn; the start of the burst tween switches it on.
    gameObject()->SetActive(false);

    // Staggers the icons by index: with the default 0.08, index 3 starts 0.24 seconds after index
    // 0.
    const float delay = SmallDelay * float(a_index);
    engine::Transform* t = transform();
    Vector3 p = t->localPosition();
    Vector3 burst{p.x + engine::Random::Range(-DistortRange.x, DistortRange.x),
                  p.y + engine::Random::Range(-DistortRange.y, DistortRange.y), 0};
    engine::Ref<engine::GameObject> go = gameObject();
    TransformTweens::LocalMove(t, burst, kBurstDuration).SetEase(engine::Ease::OutSine).SetDelay(delay).OnStart([go] {
        if (engine::GameObject* g = go.get()) g->SetActive(true);
    });
    engine::Ref<UIResVFXAsync> self = this;
    // The flight waits for this swell, not for the burst; with the default durations both take
    // 0.35 seconds and end together.
    TransformTweens::Scale(t, kSwellFactor * t->localScale().x, DistortDuration)
        .SetEase(engine::Ease::OutCirc)
        .SetDelay(delay)
        .OnComplete([self] {
            if (UIResVFXAsync* v = self.get()) v->Fly();
        });
}

void UIResVFXAsync::Fly() {
    engine::Transform* dest = m_dest.get();
    if (!dest) return Land();  // the counter is gone: nowhere to fly
    engine::Transform* t = transform();
    Vector3 from = t->position();
    Vector3 to = dest->position();
    // The start is where the icon is; the path bends through the offset midpoint.
    std::array<Vector3, 2> waypoints{(from + to) * 0.5f + MiddlePointOffset, to};
    TransformTweens::Path(t, waypoints, PathDuration, engine::PathType::CatmullRom, 10).SetEase(engine::Ease::Linear);
    engine::Ref<UIResVFXAsync> self = this;
    // The shrink lasts as long as the path, so its completion marks the arrival.
    TransformTweens::Scale(t, EndScale, PathDuration).OnComplete([self] {
        if (UIResVFXAsync* v = self.get()) v->Land();
    });
}

void UIResVFXAsync::Land() {
    if (engine::Transform* dest = m_dest.get()) {
        // Several icons can land on one destination in quick succession. Stopping the running
        // pulse and resetting the scale keeps the punches from adding up.
        engine::Tweens::Kill(dest);
        dest->SetLocalScale(Vector3::one());
        TransformTweens::PunchScale(dest, {0.1f, 0.1f, 0.1f}, 0.1f, 10, 1);
    }
    if (auto cb = m_onCompleteAction) cb();
    if (!AudioSound.empty()) Audio::PlaySound(AudioSound, -1, Audio::ESFXType::IN_GAME);
    // Copied out of the member first, because the next call destroys the object that holds it.
    engine::Ref<engine::GameObject> bunch = m_bunchGO;
    ExtensionMethods::CustomDestroy(gameObject());
    if (bunch) ExtensionMethods::CustomDestroy(bunch);
}

}  // namespace ZelkoTools
