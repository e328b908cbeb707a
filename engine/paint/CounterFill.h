#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ChangeCounter;

// Drives a fill amount (an interface image's, through `setter`) from one or more change
// counters: the painted share of all their regions together. Runs while enabled.
class CounterFill : public Component {
public:
    CounterFill() = default;
    CounterFill(const CounterFill&) = default;

    std::vector<Ref<ChangeCounter>> counters;
    std::function<void(float)> setter;

    void AddCounter(ChangeCounter* c) { counters.push_back(c); }
    // Drives an interface image (engine::ui::Image, or anything with SetFillAmount) directly;
    // nothing happens once the image is destroyed.
    template <class ImageT>
    void SetImage(ImageT* image) {
        Ref<ImageT> ref = image;
        setter = [ref](float v) {
            if (ImageT* i = ref.get()) i->SetFillAmount(v);
        };
        _sent = false;
    }
    // Painted pixels over region pixels of every counter (0 when none has a region).
    float value() const;

    void OnEnable() override { _sent = false; Push(); }
    void LateUpdate() override { Push(); }

private:
    void Push();
    float _last = -1;
    bool _sent = false;
};

}  // namespace engine
