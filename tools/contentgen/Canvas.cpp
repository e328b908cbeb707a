/*
 * Wraps a cairo image surface for drawing and turns the result into a straight-alpha picture,
 * along with the colour parsing and shading that drawing needs. Callers put paths on the shared
 * cairo context, stroke or fill them through cr(), and take the pixels with Image() at the end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

Rgb Rgb::Hex(const std::string& hex) {
    auto bad = [&] { throw std::invalid_argument("colour \"" + hex + "\" is not #rrggbb or #rrggbbaa"); };
    // The length is checked first, so hex[0] and the digit pairs read below exist.
    if (hex.size() != 7 && hex.size() != 9) bad();
    if (hex[0] != '#') bad();
    for (size_t i = 1; i < hex.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) bad();
    auto comp = [&](int i) { return std::strtol(hex.substr(1 + i * 2, 2).c_str(), nullptr, 16) / 255.0; };
    return {comp(0), comp(1), comp(2), hex.size() == 9 ? comp(3) : 1.0};
}

Rgb Rgb::Scaled(double k) const {
    // Brightening mixes towards white and leaves alpha alone: 1.25 goes a quarter of the way, 2 or
    // more gives white.
    if (k >= 1) return Mix({1, 1, 1, a}, std::min(1.0, k - 1));
    return {r * k, g * k, b * k, a};
}

Canvas::Canvas(int width, int height) : _w(width), _h(height) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    _cr = cairo_create(_surface);
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

void Canvas::Clear(const Rgb& c) {
    cairo_save(_cr);
    // SOURCE replaces pixels instead of blending over them, so a translucent colour clears
    // properly too; save and restore keep the operator from leaking into later drawing.
    cairo_set_operator(_cr, CAIRO_OPERATOR_SOURCE);
    SetColor(c);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

void Canvas::AddPath(const std::vector<SubPath>& paths) {
    for (const auto& sp : paths) {
        // A sub-path must have at least one segment.
        const auto& first = sp.segments.front();
        cairo_move_to(_cr, first.p0.x, first.p0.y);
        for (const auto& sg : sp.segments) {
            // cairo_close_path draws this edge itself, with a proper join.
            if (sg.closing) continue;
            if (sg.kind == Segment::Kind::Line) cairo_line_to(_cr, sg.p3.x, sg.p3.y);
            else cairo_curve_to(_cr, sg.p1.x, sg.p1.y, sg.p2.x, sg.p2.y, sg.p3.x, sg.p3.y);
        }
        if (sp.closed) cairo_close_path(_cr);
    }
}

void Canvas::AddPolyline(const std::vector<Pt>& pts, bool close) {
    if (pts.empty()) return;
    cairo_move_to(_cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(_cr, pts[i].x, pts[i].y);
    if (close) cairo_close_path(_cr);
}

Rgba Canvas::Image() {
    cairo_surface_flush(_surface);
    Rgba out(_w, _h);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _w; ++x) {
            uint32_t v = row[x];
            uint8_t a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            uint8_t* p = out.at(x, y);
            // Nothing can be recovered from zero alpha, and dividing by it must be avoided.
            if (a == 0) { p[0] = p[1] = p[2] = p[3] = 0; continue; }
            // Undoes cairo's premultiplied alpha, rounding to nearest: a stored 64 at alpha 128
            // gives (16320 + 64) / 128 = 128.
            p[0] = static_cast<uint8_t>(std::min(255, (r * 255 + a / 2) / a));
            p[1] = static_cast<uint8_t>(std::min(255, (g * 255 + a / 2) / a));
            p[2] = static_cast<uint8_t>(std::min(255, (b * 255 + a / 2) / a));
            p[3] = a;
        }
    }
    return out;
}
