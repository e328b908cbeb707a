#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/visitor/VisitorViewCircleEmotion.h"
#include "game/visitor/EmojiEmotions.h"
#include "game/visitor/EmotionPhrases.h"

// The round bubble beside the visitor: pops in and out on request, and turns emotion requests
// into an emoji, a spoken phrase, an emotion voice and the visitor's body reaction.
class VisitorViewCircle : public engine::Component {
public:
    using Emotion = VisitorViewCircleEmotion;

    VisitorViewCircle() = default;
    VisitorViewCircle(const VisitorViewCircle&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void ChangeActivity(bool isActive);
    void CallEmotion(Emotion emotion);

    Emotion currentEmotion() const { return _currentEmotion; }

    // Scene settings.
    engine::Ref<EmojiEmotions> _emojiEmotions;
    engine::Ref<EmotionPhrases> _emotionPhrases;

private:
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    Emotion _currentEmotion = Emotion::Idle;
};
