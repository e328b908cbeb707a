/*
 * Links two event bus signals to the bubble on screen. While the component is enabled, one signal
 * scales the bubble in or out and announces whether the emotions camera is on; the other turns an
 * emotion into one row of reactions and passes it to the emoji, the sound event, the phrase and
 * the body animation event. The last emotion is remembered, so a repeated request goes no further.
 */
#include "game/visitor/VisitorViewCircle.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventBus.h"
#include "game/visitor/EmojiEmotions.h"
#include "game/visitor/EmotionPhrases.h"

void VisitorViewCircle::Awake() { _rectTransform = gameObject()->GetComponent<engine::ui::RectTransform>(); }

void VisitorViewCircle::OnEnable() {
    EventBus::OnVisitorBubbleActivityChanged.Subscribe<&VisitorViewCircle::ChangeActivity>(this);
    EventBus::OnVisitorBubbleEmotionCalled.Subscribe<&VisitorViewCircle::CallEmotion>(this);
}

void VisitorViewCircle::OnDisable() {
    EventBus::OnVisitorBubbleActivityChanged.Unsubscribe<&VisitorViewCircle::ChangeActivity>(this);
    EventBus::OnVisitorBubbleEmotionCalled.Unsubscribe<&VisitorViewCircle::CallEmotion>(this);
}

void VisitorViewCircle::ChangeActivity(bool isActive) {
    using engine::TransformTweens;
    engine::ui::RectTransform* rect = _rectTransform.get();
    if (isActive) {
        // Grows past full size to 1.15 and then settles at 1.0, so the bubble seems to bounce in.
        // Without a rect only the animation is skipped; the camera event below is still raised.
        if (rect)
            engine::Tweens::CreateSequence()
                .SetTarget(rect)
                .Append(TransformTweens::Scale(rect, 1.15f, 0.5f))
                .Append(TransformTweens::Scale(rect, 1.0f, 0.25f));
        EventBus::OnEmotionsCameraEnabled.Raise();
    } else {
        if (rect) TransformTweens::Scale(rect, 0.0f, 0.1f);
        EventBus::OnEmotionsCameraDisabled.Raise();
    }
}

void VisitorViewCircle::CallEmotion(Emotion emotion) {
    // The remembered emotion starts as Idle, so a first request for Idle is dropped too. A second
    // Good does nothing until another emotion has come between.
    if (emotion == _currentEmotion) return;
    _currentEmotion = emotion;

    using Anim = VisitorAnimationSelectorAnimation;
    struct Reaction {
        int emoji;
        int phrase;
        std::optional<AudioEmotion> voice;
        Anim body;
    };
    // Holds the Idle row, which stays in force for a value that none of the cases lists.
    Reaction r{0, 0, std::nullopt, Anim::Idle};
    switch (emotion) {
        case Emotion::Idle: r = {0, 0, std::nullopt, Anim::Idle}; break;
        case Emotion::Good: r = {1, 1, std::nullopt, Anim::Good}; break;
        case Emotion::Bad: r = {2, 2, AudioEmotion::BadResult, Anim::Bad}; break;
        case Emotion::Yep: r = {1, 3, AudioEmotion::Yep, Anim::Good}; break;
        case Emotion::Nope: r = {2, 4, AudioEmotion::Ouch, Anim::Bad}; break;
        case Emotion::Uhhh: r = {0, 5, AudioEmotion::Uhhh, Anim::Idle}; break;
    }
    if (EmojiEmotions* emoji = _emojiEmotions.get()) emoji->CallEmoji(r.emoji);
    // Idle and Good have no voice, so no sound event is raised for them. Nope, by contrast, gives
    // emoji 2, the Ouch voice, phrase 4 and the Bad body.
    if (r.voice) EventBus::OnEmotionSoundCalled.Raise(*r.voice);
    if (EmotionPhrases* phrases = _emotionPhrases.get()) phrases->CallPhrase(r.phrase);
    EventBus::OnVisitorAnimChanged.Raise(r.body);
}
