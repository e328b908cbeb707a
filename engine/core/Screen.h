#pragma once
#include "engine/core/EngineContext.h"
#include "engine/core/Rect.h"

namespace engine {

// The drawable surface in pixels (y grows upward) and the part of it safe from notches. The
// values belong to the engine context.
class Screen {
public:
    static int width() { return S().width; }
    static int height() { return S().height; }
    static float dpi() { return S().dpi; }
    static Rect safeArea() {
        const State& s = S();
        return s.hasSafeArea ? s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    }

    static void SetSize(int w, int h) {
        State& s = S();
        s.width = w > 0 ? w : 1;
        s.height = h > 0 ? h : 1;
    }
    static void SetSafeArea(Rect r) {
        State& s = S();
        s.safeArea = r;
        s.hasSafeArea = true;
    }
    static void ClearSafeArea() { S().hasSafeArea = false; }
    static void SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96.0f; }

private:
    struct State {
        int width = 1080;
        int height = 1920;
        float dpi = 96.0f;
        Rect safeArea;
        bool hasSafeArea = false;
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
