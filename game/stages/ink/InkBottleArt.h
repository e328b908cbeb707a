#pragma once
#include <memory>

namespace engine {
class Sprite;
}

// The ink bar's pictures, drawn once at run time and shared: the bottle's glass (white, so the
// bottle's gradient gives it its ink), its cap, a glint, the check mark of the picked ink, and
// the scroll arrows' chevrons.
class InkBottleArt {
public:
    static std::shared_ptr<engine::Sprite> Glass();
    static std::shared_ptr<engine::Sprite> Cap();
    static std::shared_ptr<engine::Sprite> Glint();
    static std::shared_ptr<engine::Sprite> CheckMark();
    static std::shared_ptr<engine::Sprite> Chevron(bool right);
};
