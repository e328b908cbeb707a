#pragma once
#include "engine/core/Rect.h"

namespace engine {

// The drawable surface in pixels (y grows upward) and the part of it safe from notches.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static Rect safeArea() { return s_hasSafeArea ? s_safeArea : Rect(0, 0, static_cast<float>(s_width), static_cast<float>(s_height)); }

    static void SetSize(int w, int h) {
        s_width = w > 0 ? w : 1;
        s_height = h > 0 ? h : 1;
    }
    static void SetSafeArea(Rect r) {
        s_safeArea = r;
        s_hasSafeArea = true;
    }
    static void ClearSafeArea() { s_hasSafeArea = false; }
    static void SetDpi(float dpi) { s_dpi = dpi > 0 ? dpi : 96.0f; }

private:
    static inline int s_width = 1080;
    static inline int s_height = 1920;
    static inline float s_dpi = 96.0f;
    static inline Rect s_safeArea;
    static inline bool s_hasSafeArea = false;
};

}  // namespace engine
