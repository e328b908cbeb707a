/*
 * Shows a phrase chosen by number by swapping the sprite of one shared image and playing a pop
 * animation on it. CallPhrase goes to Show, directly or through ShowRandom, and Show starts
 * Animate. Those steps use the image untested, relying on CallPhrase to return early without one.
 */
#include "game/visitor/EmotionPhrases.h"

#include "engine/core/ForcedDraws.h"
#include "engine/core/Random.h"
#include "engine/scene3d/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

engine::ui::RectTransform* EmotionPhrases::_currentPhrase() const {
    engine::ui::Image* image = _phrase.get();
    return image ? image->rectTransform() : nullptr;
}

void EmotionPhrases::CallPhrase(int numberEmotion) {
    engine::ui::RectTransform* rect = _currentPhrase();
    if (!rect) return;
    // Stops the sequence of an earlier phrase, found by its target, so that two do not pull at the
    // same position and scale.
    engine::Tweens::Kill(rect);
    switch (numberEmotion) {
        case 1: ShowRandom(_goodPhrases); break;
        case 2: ShowRandom(_badPhrases); break;
        case 3: Show(_yepPhrase); break;
        case 4: Show(_nopePhrase); break;
        case 5: Show(_uhhhPhrase); break;
        default: break;
    }
}

void EmotionPhrases::ShowRandom(const std::vector<std::shared_ptr<engine::Sprite>>& phrases) {
    if (phrases.empty()) return;
    // The upper bound is excluded, so 3 phrases draw 0, 1 or 2.
    _randomNumber = engine::ForcedDraws::Exclusive("phrase", 0, static_cast<int>(phrases.size()));
    Show(phrases[_randomNumber]);
}

void EmotionPhrases::Show(std::shared_ptr<engine::Sprite> phrase) {
    _phrase->sprite = std::move(phrase);
    Animate();
}

void EmotionPhrases::Animate() {
    using engine::TransformTweens;
    using engine::ui::UiTweens;
    engine::ui::RectTransform* rect = _currentPhrase();
    engine::Ref<engine::ui::RectTransform> ref = rect;
    // Join runs the growth alongside the move; the rest follows in turn, 0.25 + 0.25 + 0.25 + 0.1
    // = 0.85 seconds in all.
    engine::Tweens::CreateSequence()
        .SetTarget(rect)
        .Append(UiTweens::AnchorPosY(rect, -200, 0.25f))
        .Join(TransformTweens::Scale(rect, 1.2f, 0.25f))
        .Append(TransformTweens::Scale(rect, 1.0f, 0.25f))
        .AppendInterval(0.25f)
        .Append(TransformTweens::Scale(rect, 0.0f, 0.1f))
        .OnComplete([ref] {
            // Moved back only once the scale is 0, so the return is not seen.
            if (engine::ui::RectTransform* r = ref.get()) UiTweens::AnchorPosY(r, 0, 0.1f);
        });
}
