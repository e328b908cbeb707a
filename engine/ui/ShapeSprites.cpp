#include "engine/ui/ShapeSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"

namespace engine::ui {

namespace {

// Coverage of a rounded rectangle of radius r at a pixel centre; `ring` > 0 keeps only a band
// of that width inside the edge.
std::shared_ptr<Sprite> Make(const char* name, float ring) {
    const int n = 96;
    const float r = 40;
    auto tex = std::make_shared<Texture2D>(n, n, name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float cx = std::clamp(x + 0.5f, r, n - r), cy = std::clamp(y + 0.5f, r, n - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (ring > 0) a *= std::clamp(d - (r - ring) + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, a));
        }
    auto sprite = Sprite::Create(tex, name);
    sprite->SetBorder({44, 44, 44, 44});
    return sprite;
}

// The shapes drawn in this run: kept for the run, since every scene asks for them again.
struct KeptShapes {
    std::shared_ptr<Sprite> rect, frame;
};

}  // namespace

std::shared_ptr<Sprite> ShapeSprites::RoundedRect() {
    static std::weak_ptr<Sprite> cached;
    if (auto s = cached.lock()) return s;
    auto s = Make("RoundedRect", 0);
    cached = s;
    if (EngineContext* context = EngineContext::IfExists()) context->Get<KeptShapes>().rect = s;
    return s;
}

std::shared_ptr<Sprite> ShapeSprites::RoundedFrame() {
    static std::weak_ptr<Sprite> cached;
    if (auto s = cached.lock()) return s;
    auto s = Make("RoundedFrame", 10);
    cached = s;
    if (EngineContext* context = EngineContext::IfExists()) context->Get<KeptShapes>().frame = s;
    return s;
}

}  // namespace engine::ui
