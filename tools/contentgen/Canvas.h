#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "PngWriter.h"
#include "SvgPath.h"

// Colour with components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgb Hex(const std::string& hex);  // "#rrggbb" or "#rrggbbaa"; throws on bad text
    Rgb Mix(const Rgb& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t}; }
    Rgb Scaled(double k) const;  // brighter (>1) or darker (<1)
};

// A cairo drawing surface that hands back a straight-alpha RGBA picture.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return _cr; }
    int width() const { return _w; }
    int height() const { return _h; }
    void SetColor(const Rgb& c) { cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a); }
    void Clear(const Rgb& c);
    // Adds the sub-paths to the current cairo path.
    void AddPath(const std::vector<SubPath>& paths);
    void AddPolyline(const std::vector<Pt>& pts, bool close);
    Rgba Image();

private:
    cairo_surface_t* _surface;
    cairo_t* _cr;
    int _w, _h;
};
