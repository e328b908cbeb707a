/*
 * Plays one of two emoji animators through the same trigger, remembering the last one used so that
 * its pending trigger can be cleared before the next.
 */
#include "game/visitor/EmojiEmotions.h"

#include "engine/scene3d/Animator.h"

EmojiEmotions::EmojiEmotions() : _emojis(engine::Animator::StringToHash("Emojis")) {}

void EmojiEmotions::CallEmoji(int numberEmotion) {
    if (engine::Animator* previous = _currentAnimator.get()) previous->ResetTrigger(_emojis);
    // Other numbers set no trigger and leave the remembered animator unchanged.
    if (numberEmotion == 1) _currentAnimator = _goodEmojiAnimator;
    else if (numberEmotion == 2) _currentAnimator = _badEmojiAnimator;
    else return;
    if (engine::Animator* a = _currentAnimator.get()) a->SetTrigger(_emojis);
}
