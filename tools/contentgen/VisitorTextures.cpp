/*
 * Draws the visitor textures from the colours in one JSON file and writes them as numbered PNG
 * files. Each call of VisitorTextures::Generate makes one group: ForNumbered walks a table, checks
 * each key as a number and passes it, with its value and JSON pointer, to a lambda that reads the
 * colours, calls a painter and writes the result. The painters lay down a base first and details
 * over it, so the order of drawing decides what shows. Grain and hair strands come from Hash with
 * seeds built from the entry number, so a repeated run draws the same picture.
 */
#include "VisitorTextures.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include "Canvas.h"
#include "Checks.h"
#include "Vocabulary.h"

namespace fs = std::filesystem;
using checks::Json;

namespace {

const std::string kTextures = std::string(ContentRoots::Game) + "Textures/";

// Deterministic noise for grain: the same pixel always gets the same value.
double Hash(uint32_t x, uint32_t y, uint32_t seed) {
    // The arithmetic is unsigned, so overflow wraps in a defined way. The low 16 bits are kept,
    // giving values from 0 to 1 with both ends included.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0;
}

Rgb Color(const JsonSource& src, const Json& obj, const std::string& ptr, const char* key) {
    std::string s = checks::Str(src, obj, ptr, key);
    // A bad colour is reported again through Fail, which adds the file and line. Fail does not
    // return, so no value is needed after the catch.
    try {
        return Rgb::Hex(s);
    } catch (const std::invalid_argument& e) {
        src.Fail(ptr + "/" + key, e.what());
    }
}

int Number(const JsonSource& src, const std::string& ptr, const std::string& key) {
    // The digits are checked first because std::stoi would accept "3a" as 3.
    for (char c : key)
        if (!std::isdigit(static_cast<unsigned char>(c))) src.Fail(ptr, "texture numbers are whole numbers from 1");
    int n = std::stoi(key);
    if (n < 1 || n > 99) src.Fail(ptr, "texture numbers run from 1 to 99");
    return n;
}

void Grain(Rgba& img, double amount, uint32_t seed) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.at(x, y);
            // Halving the coordinates gives each block of 2 by 2 pixels one value. With an amount
            // of 0.05 it shifts a channel by at most about 6 levels either way. The same shift
            // goes to all three colours, so the grain changes brightness, and alpha is left alone.
            double n = (Hash(x / 2, y / 2, seed) - 0.5) * amount * 255;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(p[c] + n, 0.0, 255.0));
        }
}

// Skin: the tone with soft shading, a blush and lip zone, nails and fine grain.
Rgba Skin(int size, const Rgb& tone, uint32_t seed) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size);
    Rgb hi = tone.Scaled(1.06), lo = tone.Scaled(0.9);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // Cairo holds its own reference while the pattern is the source, so ours can be dropped here.
    cairo_pattern_destroy(g);
    // Blush (face area, top left quarter of the layout) and lips.
    Rgb blush = tone.Mix({0.85, 0.35, 0.35, 1}, 0.25);
    // Each cheek fades to alpha 0 at its radius, and the gradient carries that last stop on
    // outwards, so painting the whole canvas changes only the two circles.
    for (double cx : {size * 0.12, size * 0.38}) {
        cairo_pattern_t* rg = cairo_pattern_create_radial(cx, size * 0.18, 0, cx, size * 0.18, size * 0.08);
        cairo_pattern_add_color_stop_rgba(rg, 0, blush.r, blush.g, blush.b, 0.8);
        cairo_pattern_add_color_stop_rgba(rg, 1, blush.r, blush.g, blush.b, 0);
        cairo_set_source(cr, rg);
        cairo_paint(cr);
        cairo_pattern_destroy(rg);
    }
    Rgb lips = tone.Mix({0.7, 0.25, 0.3, 1}, 0.45);
    cv.SetColor(lips);
    cairo_save(cr);
    // A unit circle added under this scale becomes a wide, flat ellipse. Cairo fixes the path's
    // points as they are added, so restoring before the fill keeps the shape.
    cairo_translate(cr, size * 0.25, size * 0.34);
    cairo_scale(cr, size * 0.08, size * 0.025);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // Nails along the bottom edge.
    Rgb nail = tone.Scaled(1.12).Mix({0.95, 0.8, 0.8, 1}, 0.3);
    cv.SetColor(nail);
    // Ten nails 0.03 wide at steps of 0.043 leave narrow gaps, and the last one ends at 0.967 of
    // the width, inside the picture.
    for (int i = 0; i < 10; ++i) {
        cairo_rectangle(cr, size * (0.55 + i * 0.043), size * 0.9, size * 0.03, size * 0.05);
        cairo_fill(cr);
    }
    Rgba img = cv.Image();
    // Faint: the body's texture coordinates stretch it, and a coarse grain reads as streaks.
    Grain(img, 0.012, seed);
    return img;
}

// Draws the accent over the base and grains the result. A name with no branch here, such as
// "plain", leaves just the base colour.
Rgba Pattern(int size, const Rgb& base, const Rgb& accent, const std::string& pattern, uint32_t seed) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    cv.Clear(base);
    cv.SetColor(accent);
    if (pattern == "stripes") {
        // Eight bands, each size / 20 high in a step of size / 8, so the accent covers 40% of the
        // height.
        for (int i = 0; i < 8; ++i) cairo_rectangle(cr, 0, i * size / 8.0, size, size / 20.0);
        cairo_fill(cr);
    } else if (pattern == "dots") {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Odd rows are shifted by half a cell: at size 512 the first dot of row 0 is
                // centred at (0, 32) and that of row 1 at (32, 96).
                cairo_arc(cr, (x + (y % 2) * 0.5) * size / 8.0, (y + 0.5) * size / 8.0, size / 40.0, 0, 2 * M_PI);
                // Each dot is filled on its own, because cairo joins a new arc to the current
                // point with a line and a shared path would link the dots.
                cairo_fill(cr);
            }
    } else if (pattern == "check") {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x + y) % 2) cairo_rectangle(cr, x * size / 8.0, y * size / 8.0, size / 8.0, size / 8.0);
        // The source is changed before the single fill, so the collected squares are all drawn at
        // 0.55 alpha and the base shows through.
        cairo_set_source_rgba(cr, accent.r, accent.g, accent.b, 0.55);
        cairo_fill(cr);
    } else if (pattern == "seams") {
        cairo_set_line_width(cr, size / 90.0);
        for (double x : {size * 0.25, size * 0.75}) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, size);
        }
        cairo_stroke(cr);
    }
    Rgba img = cv.Image();
    Grain(img, 0.05, seed);
    return img;
}

// Legs and torso (clothed girl): the top in the upper half, the trousers below, a waistband.
Rgba Outfit(int size, const Rgb& top, const Rgb& bottom, const std::string& pattern, uint32_t seed) {
    // Both halves are drawn at full size and then cut, so their patterns keep the scale they have
    // in a whole texture. The second seed gives the trousers a different grain.
    Rgba upper = Pattern(size, top, top.Scaled(0.8), pattern, seed);
    Rgba lower = Pattern(size, bottom, bottom.Scaled(0.85), "seams", seed + 1);
    Rgba img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* s = y < size / 2 ? upper.at(x, y) : lower.at(x, y);
            std::copy(s, s + 4, img.at(x, y));
        }
    // The waistband darkens size / 40 rows on each side of the middle: at size 512, rows 244 to
    // 267. Below size 40 the division gives 0 and there is no band.
    for (int y = size / 2 - size / 40; y < size / 2 + size / 40; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * 0.7);
        }
    return img;
}

Rgba Feet(int size, const Rgb& shoe, const Rgb& sole, const Rgb& lace, uint32_t seed) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    cv.Clear(shoe);
    cv.SetColor(sole);
    cairo_rectangle(cr, 0, size * 0.8, size, size * 0.2);
    cairo_fill(cr);
    cv.SetColor(lace);
    cairo_set_line_width(cr, size / 50.0);
    // Each lace starts with its own move, so one stroke after the loop draws all five without
    // joining them.
    for (int i = 0; i < 5; ++i) {
        double y = size * (0.2 + i * 0.1);
        cairo_move_to(cr, size * 0.35, y);
        cairo_line_to(cr, size * 0.65, y + size * 0.05);
    }
    cairo_stroke(cr);
    Rgba img = cv.Image();
    Grain(img, 0.04, seed);
    return img;
}

// Painted from the back forwards: the white, the iris with a darker rim over its outer fifth, the
// pupil, and a highlight up and to the right that overlaps the pupil's edge.
Rgba Eyes(int size, const Rgb& iris) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    cv.Clear({0.97, 0.96, 0.95, 1});
    cairo_pattern_t* rg = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, size * 0.3);
    Rgb dark = iris.Scaled(0.55);
    cairo_pattern_add_color_stop_rgb(rg, 0, iris.Scaled(1.2).r, iris.Scaled(1.2).g, iris.Scaled(1.2).b);
    cairo_pattern_add_color_stop_rgb(rg, 0.8, iris.r, iris.g, iris.b);
    cairo_pattern_add_color_stop_rgb(rg, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, rg);
    cairo_arc(cr, size / 2.0, size / 2.0, size * 0.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(rg);
    cv.SetColor({0.05, 0.05, 0.06, 1});
    cairo_arc(cr, size / 2.0, size / 2.0, size * 0.12, 0, 2 * M_PI);
    cairo_fill(cr);
    cv.SetColor({1, 1, 1, 0.9});
    cairo_arc(cr, size * 0.58, size * 0.42, size * 0.05, 0, 2 * M_PI);
    cairo_fill(cr);
    return cv.Image();
}

Rgba Teeth(int size, const Rgb& tint) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    cv.Clear({0.75, 0.35, 0.4, 1});  // gums
    cv.SetColor(tint);
    for (int i = 0; i < 8; ++i) {
        // Each tooth is inset by 2 pixels on both sides, so 4 pixels of gum show between
        // neighbours: at a size of 256 a tooth is 28 wide in a step of 32.
        cairo_rectangle(cr, i * size / 8.0 + 2, size * 0.2, size / 8.0 - 4, size * 0.6);
        cairo_fill(cr);
    }
    return cv.Image();
}

Rgba Hair(int size, const Rgb& color, uint32_t seed) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    cv.Clear(color);
    cairo_set_line_width(cr, size / 128.0);
    for (int i = 0; i < 90; ++i) {
        // The second argument of Hash picks a separate value for each property of strand i: its
        // position, its length (0.3 to 1 of the height) and its brightness (0.75 to 1.25). Strand
        // i therefore looks the same however many are drawn.
        double x = Hash(i, 1, seed) * size, len = (0.3 + 0.7 * Hash(i, 2, seed)) * size;
        double k = 0.75 + 0.5 * Hash(i, 3, seed);
        Rgb s = color.Scaled(k);
        cv.SetColor({s.r, s.g, s.b, 0.7});
        cairo_move_to(cr, x, 0);
        // The two control points pull to opposite sides, which bends the strand into a slight S
        // that ends straight below its root.
        cairo_curve_to(cr, x + size * 0.05, len * 0.3, x - size * 0.05, len * 0.6, x, len);
        cairo_stroke(cr);
    }
    return cv.Image();
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps "\n" as a single byte on each platform, so the text comes out the same
    // everywhere.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

// Calls f(number, value, pointer) for each entry in the table's order. The pointer includes the
// key, so an error raised inside f can name the entry's own line.
template <class F>
void ForNumbered(const JsonSource& src, const Json& table, const std::string& ptr, F f) {
    if (!table.is_object() || table.empty()) src.Fail(ptr, "expected an object of numbered entries");
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string p = ptr + "/" + it.key();
        f(Number(src, p, it.key()), it.value(), p);
    }
}

}  // namespace

void VisitorTextures::Generate(const fs::path& source, const std::string& group, const fs::path& contentDir) {
    JsonSource src = JsonSource::Load(source);
    const Json& r = src.root();
    checks::Keys(src, r, "", {"size", "skins", "legsAndTorso", "shorts", "feet", "eyes", "teeth", "hair", "mohawk"});
    const int size = checks::Int(src, r, "", "size", 32, 1024);
    auto out = [&](const std::string& rel) { return contentDir / (kTextures + rel); };
    if (group == "skins") {
        const Json& skins = checks::Need(src, r, "", "skins");
        checks::Keys(src, skins, "/skins", {"Girl", "Boy"});
        for (const char* kind : {"Girl", "Boy"})
            ForNumbered(src, checks::Need(src, skins, "/skins", kind), std::string("/skins/") + kind,
                        [&](int n, const Json& v, const std::string& p) {
                            // Color reads a member by key, but here the entry is the bare colour
                            // text, so it is wrapped in an object. A bad colour is then reported
                            // at a pointer ending in "/c", which the source does not have, and
                            // JsonSource::LineOf falls back to the line of the entry.
                            Json w{{"c", v}};
                            Rgb tone = Color(src, w, p, "c");
                            // The seed keeps the two kinds apart: number 3 gives 21 for Girl and
                            // 22 for Boy, so the same number does not share its grain.
                            PngWriter::Write(out(std::string("Skin/") + kind + "/" + std::to_string(n) + ".png"),
                                             Skin(size, tone, n * 7 + (kind[0] == 'B')));
                        });
    } else if (group == "clothes") {
        ForNumbered(src, checks::Need(src, r, "", "legsAndTorso"), "/legsAndTorso", [&](int n, const Json& v, const std::string& p) {
            checks::Keys(src, v, p, {"top", "bottom", "pattern"});
            PngWriter::Write(out("Legs_&_Torso/" + std::to_string(n) + ".png"),
                             Outfit(size, Color(src, v, p, "top"), Color(src, v, p, "bottom"), checks::Str(src, v, p, "pattern"), n));
        });
        ForNumbered(src, checks::Need(src, r, "", "shorts"), "/shorts", [&](int n, const Json& v, const std::string& p) {
            checks::Keys(src, v, p, {"color", "accent", "pattern"});
            std::string pat = checks::Str(src, v, p, "pattern");
            if (pat != "plain" && pat != "stripes" && pat != "dots" && pat != "check" && pat != "seams")
                src.Fail(p + "/pattern", "pattern is plain, stripes, dots, check or seams");
            // Texture numbers stop at 99, so these offsets do not overlap: shorts use seeds 101 to
            // 199, and feet 201 to 299.
            PngWriter::Write(out("Shorts/" + std::to_string(n) + ".png"),
                             Pattern(size, Color(src, v, p, "color"), Color(src, v, p, "accent"), pat, 100 + n));
        });
        ForNumbered(src, checks::Need(src, r, "", "feet"), "/feet", [&](int n, const Json& v, const std::string& p) {
            checks::Keys(src, v, p, {"shoe", "sole", "lace"});
            PngWriter::Write(out("Feet/" + std::to_string(n) + ".png"),
                             Feet(size, Color(src, v, p, "shoe"), Color(src, v, p, "sole"), Color(src, v, p, "lace"), 200 + n));
        });
    } else if (group == "faces") {
        ForNumbered(src, checks::Need(src, r, "", "eyes"), "/eyes", [&](int n, const Json& v, const std::string& p) {
            Json w{{"c", v}};
            // Eyes and teeth are drawn at half the configured size: 512 in the source gives
            // pictures of 256 by 256.
            PngWriter::Write(out("Eyes/" + std::to_string(n) + ".png"), Eyes(size / 2, Color(src, w, p, "c")));
        });
        ForNumbered(src, checks::Need(src, r, "", "teeth"), "/teeth", [&](int n, const Json& v, const std::string& p) {
            Json w{{"c", v}};
            PngWriter::Write(out("Teeth/" + std::to_string(n) + ".png"), Teeth(size / 2, Color(src, w, p, "c")));
        });
    } else if (group == "hair") {
        const Json& hair = checks::Need(src, r, "", "hair");
        checks::Keys(src, hair, "/hair", {"Girl", "Boy"});
        for (const char* kind : {"Girl", "Boy"})
            ForNumbered(src, checks::Need(src, hair, "/hair", kind), std::string("/hair/") + kind,
                        [&](int n, const Json& v, const std::string& p) {
                            Json w{{"c", v}};
                            PngWriter::Write(out(std::string("Hair/") + kind + "/" + std::to_string(n) + ".png"),
                                             Hair(size, Color(src, w, p, "c"), 300 + n));
                        });
        ForNumbered(src, checks::Need(src, r, "", "mohawk"), "/mohawk", [&](int n, const Json& v, const std::string& p) {
            checks::Keys(src, v, p, {"color", "tint"});
            // Both colours are parsed, though only this one is drawn. The tint goes into the
            // material as text, so parsing it here makes a bad one fail before either file is
            // written.
            Rgb c = Color(src, v, p, "color");
            (void)Color(src, v, p, "tint");
            // The same relative path names the picture on disk and goes into the material as its
            // texture, so the two cannot drift apart.
            std::string tex = kTextures + "Hair/Mohawk/" + std::to_string(n) + ".png";
            PngWriter::Write(contentDir / tex, Hair(size, c, 400 + n));
            // The JSON type keeps keys in the order they are given, so the material's text is
            // stable from run to run.
            Json mat{{"shader", "Standard"}, {"_Color", checks::Str(src, v, p, "tint")}, {"_MainTex", tex}};
            WriteText(contentDir / (std::string(ContentRoots::Game) + "Materials/Mohawk/" + std::to_string(n) + ".mat"),
                      mat.dump(1) + "\n");
        });
    } else {
        // A wrong group is the caller's mistake and not a content error, so it carries no file or
        // line.
        throw std::invalid_argument("unknown visitor texture group \"" + group + "\" (skins, clothes, faces, hair)");
    }
}
