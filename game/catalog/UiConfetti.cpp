/*
 * Builds a burst from short-lived child objects, each driven by its own move, spin and fade tweens
 * and destroyed on a timer. Play keeps no handle to the bits, only the time the burst ends, which
 * isPlaying compares with the clock. A second Play during a burst adds more bits and moves that
 * end time.
 */
#include "game/catalog/UiConfetti.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/UiTweens.h"

namespace {
constexpr std::array<engine::Color, 5> kColors = {
    engine::Color(0.98f, 0.33f, 0.45f, 1), engine::Color(1.0f, 0.84f, 0.25f, 1), engine::Color(0.36f, 0.8f, 0.95f, 1),
    engine::Color(0.55f, 0.9f, 0.45f, 1), engine::Color(0.8f, 0.5f, 1.0f, 1)};
constexpr float kGoldenAngle = 2.39996323f;
}  // namespace

void UiConfetti::Play() {
    namespace ui = engine::ui;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* bit = engine::GameObject::Create("ConfettiBit", gameObject());
        auto* rt = bit->AddComponent<ui::RectTransform>();
        rt->SetSizeDelta(bitSize);
        auto* img = bit->AddComponent<ui::Image>();
        img->sprite = ui::ShapeSprites::RoundedRect();
        img->type = ui::Image::Type::Sliced;
        img->raycastTarget = false;
        img->SetColor(kColors[static_cast<size_t>(i) % kColors.size()]);
        // Spread on a golden-angle spiral: even coverage, no two bits alike.
        const float angle = static_cast<float>(i) * kGoldenAngle;
        // The fractional part varies the reach between 45% and 100% of `distance`: at 260, bit 0
        // flies 117 units and bit 1 about 205.
        const float reach = distance * (0.45f + 0.55f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f));
        const engine::Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach * 0.8f + distance * 0.25f};
        // Neighbouring bits turn opposite ways, by 360 to 600 degrees.
        const float spin = (i % 2 ? 1.0f : -1.0f) * (360.0f + 40.0f * static_cast<float>(i % 7));
        engine::Ref<ui::RectTransform> ref = rt;
        const float fall = distance * 0.6f, fallTime = duration * 0.55f;
        // The flight takes 45% of the duration and the fall the other 55%. For 1.1 s that is 0.495
        // s and 0.605 s, with the fade running from 0.66 s to the end. The callback tests the Ref
        // because the bit may be gone by then.
        ui::UiTweens::AnchorPos(rt, to, duration * 0.45f).SetEase(engine::Ease::OutQuad).OnComplete([ref, to, fall, fallTime] {
            // Then the bit drifts down as it fades.
            if (ref) ui::UiTweens::AnchorPos(ref.get(), {to.x, to.y - fall}, fallTime).SetEase(engine::Ease::InQuad);
        });
        engine::TransformTweens::LocalRotate(rt, {0, 0, spin}, duration, engine::RotateMode::FastBeyond360);
        ui::UiTweens::Fade(img, 0, duration * 0.4f).SetDelay(duration * 0.6f);
        // The extra 0.05 s lets the tweens finish before their target is destroyed.
        engine::Object::Destroy(bit, duration + 0.05f);
    }
    _endsAt = engine::Time::timeAsDouble() + duration;
}

bool UiConfetti::isPlaying() const { return _endsAt >= 0 && engine::Time::timeAsDouble() < _endsAt; }
