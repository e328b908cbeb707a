#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Animator.h"

// The good and bad emoji of the visitor's bubble, each played by its own state machine.
class EmojiEmotions : public engine::Component {
public:
    EmojiEmotions();
    EmojiEmotions(const EmojiEmotions&) = default;

    // 1 plays the good emoji, 2 the bad one, 0 leaves the emoji hidden; the one played before is
    // reset first.
    void CallEmoji(int numberEmotion);

    engine::Animator* currentAnimator() const { return _currentAnimator.get(); }

    // Scene settings.
    engine::Ref<engine::Animator> _goodEmojiAnimator;
    engine::Ref<engine::Animator> _badEmojiAnimator;

private:
    int _emojis;
    engine::Ref<engine::Animator> _currentAnimator;
};
