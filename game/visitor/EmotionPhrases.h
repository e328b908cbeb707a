#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The speech phrase of the visitor's bubble: one image whose picture is the phrase, popped up
// and hidden again by a short tween sequence.
class EmotionPhrases : public engine::Component {
public:
    EmotionPhrases() = default;
    EmotionPhrases(const EmotionPhrases&) = default;

    // 0 shows nothing; 1 a random good phrase, 2 a random bad one, 3 "yep", 4 "nope", 5 "uhhh".
    // A phrase still animating is stopped first.
    void CallPhrase(int numberEmotion);

    engine::ui::RectTransform* _currentPhrase() const;
    int randomNumber() const { return _randomNumber; }

    // Scene settings.
    engine::Ref<engine::ui::Image> _phrase;
    std::shared_ptr<engine::Sprite> _yepPhrase, _nopePhrase, _uhhhPhrase;
    std::vector<std::shared_ptr<engine::Sprite>> _goodPhrases, _badPhrases;

private:
    void ShowRandom(const std::vector<std::shared_ptr<engine::Sprite>>& phrases);
    void Show(std::shared_ptr<engine::Sprite> phrase);
    void Animate();

    int _randomNumber = 0;
};
