/*
 * Converts colours from HTML hex text and to packed 8-bit RGBA.
 */
#include "engine/core/Color.h"

#include <cstring>

namespace engine {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form is opaque: "#80FF00" gives 128, 255, 0, 255.
    // Parsing into v leaves out untouched on a bad digit.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = Hex(text[1 + 2 * i]), lo = Hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = FromBytes(v[0], v[1], v[2], v[3]);
    return true;
}

uint32_t Color::ToRGBA8() const {
    auto q = [](float f) -> uint32_t {
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        // Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
        return static_cast<uint32_t>(f * 255.0f + 0.5f);
    };
    return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a) << 24);
}

}  // namespace engine
