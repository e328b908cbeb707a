/*
 * Draws the generated content onto one PNG for checking by eye. The design ids come from the
 * source folder, while the design data, pictures, palette and skins are read from the content
 * folder, so generation has to run first. Each design fills three cells: inks on skin, outline
 * with trigger marks, and stencil. Rows of skin tones follow below. An unreadable design, palette
 * or picture throws, and since the sheet is written last, no output is produced then.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "Vocabulary.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Malformed JSON throws too, from the parser, with its own message rather than the path given
// here.
Json ReadJson(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + f.string() + " (generate the content first)");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// A picture key of a generated design, as a file under the content folder; a key that is not a
// plain relative name inside it stops the sheet.
fs::path Key(const fs::path& contentDir, const Json& key) {
    const std::string k = key.is_string() ? key.get<std::string>() : std::string();
    // Normalising first folds inner dots, so looking at the first component is enough: "a/../b"
    // becomes "b", while "a/../../b" becomes "../b" and is refused. A key that is not a string has
    // already become empty and fails the same test.
    const fs::path rel = fs::path(k).lexically_normal();
    if (k.empty() || k.find('\0') != std::string::npos || rel.is_absolute() || rel.empty() || *rel.begin() == "..")
        throw std::runtime_error("the picture key " + key.dump() + " does not lead inside the content folder");
    return contentDir / rel;
}

cairo_surface_t* Png(const fs::path& f) {
    // Cairo reports a failed load through the surface's status, not a null pointer. The caller
    // owns the returned surface and must destroy it.
    cairo_surface_t* s = cairo_image_surface_create_from_png(f.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + f.string());
    return s;
}

void Label(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.15, 0.13, 0.16);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Scales by width alone, so the height follows the picture's proportions and a tall picture runs
// past the square. Translating before scaling keeps x and y in sheet pixels. A 400 pixel wide
// picture at size 200 gets k = 0.5.
void Draw(cairo_t* cr, cairo_surface_t* s, double x, double y, double size) {
    double k = size / cairo_image_surface_get_width(s);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void ContactSheet::Generate(const fs::path& sourceDir, const fs::path& contentDir, const fs::path& out) {
    std::vector<std::string> ids;
    for (const auto& e : fs::directory_iterator(sourceDir / "designs"))
        if (e.path().extension() == ".json") ids.push_back(e.path().stem().string());
    // Directory iteration has no fixed order; sorting keeps each design in a predictable place.
    std::sort(ids.begin(), ids.end());
    Json palette = ReadJson(contentDir / (std::string(ContentRoots::Game) + "Scriptable_Objects/Color_Palette.asset"));
    std::map<std::string, Rgb> inks;
    for (const auto& it : palette["colorItems"]) inks[it["colorName"].get<std::string>()] = Rgb::Hex(it["paintingItem"].get<std::string>());

    const int cell = 200, pad = 12, cols = 3;  // each design: coloured, outline, stencil
    const int perRow = 2;
    // Rounds up so an odd last design still gets a row: 5 designs give (5 + 1) / 2 = 3 rows.
    const int rows = int((ids.size() + perRow - 1) / perRow);
    const int W = perRow * (cols * (cell + pad) + pad * 3);
    const int skinRow = 120;
    const int H = rows * (cell + 40) + 2 * skinRow + 60;
    Canvas cv(W, H);
    cairo_t* cr = cv.cr();
    cv.Clear({0.93, 0.92, 0.9, 1});
    const Rgb skin = Rgb::Hex("#e9c3a6");
    for (size_t i = 0; i < ids.size(); ++i) {
        const fs::path dir = contentDir / (ContentRoots::Designs() + ids[i]);
        Json d = ReadJson(dir / "design.json");
        // Design 3 lands in column 1, row 1: x0 = 672 + 12 = 684 and y0 = 240 + 28 = 268. The 28
        // pixels above the cell hold the caption.
        double x0 = (i % perRow) * (cols * (cell + pad) + pad * 3) + pad, y0 = (i / perRow) * (cell + 40) + 28;
        std::string caption = d["title"].get<std::string>() + " (" + ids[i] + ", " + std::to_string(d["paths"].size()) +
                              " paths, " + std::to_string(d["layers"].size()) + " layers" +
                              (d["double"].get<bool>() ? ", double" : "") + (d["outline"].size() == 2 ? ", 2-part outline" : "") + ")";
        Label(cr, x0, y0 - 8, caption, 13);
        // Coloured: each layer mask in its ink on skin, the outline on top.
        cv.SetColor(skin);
        cairo_rectangle(cr, x0, y0, cell, cell);
        cairo_fill(cr);
        // Maps design units to cell pixels, for the masks as well as the path points. A mask
        // therefore fills the cell only if it is as wide as size[0], unlike the outlines, which
        // Draw scales by their own width.
        double k = double(cell) / d["size"][0].get<int>();
        for (const auto& L : d["layers"]) {
            cairo_surface_t* m = Png(Key(contentDir, L["mask"]));
            // An ink missing from the palette shows as magenta instead of stopping the sheet.
            Rgb c = inks.count(L["ink"]) ? inks[L["ink"]] : Rgb{1, 0, 1, 1};
            cairo_save(cr);
            cairo_translate(cr, x0, y0);
            cairo_scale(cr, k, k);
            cv.SetColor({c.r, c.g, c.b, 0.92});
            // Only the mask's alpha counts here; the colour comes from the current source, and its
            // 0.92 opacity lets a little skin through.
            cairo_mask_surface(cr, m, 0, 0);
            cairo_restore(cr);
            cairo_surface_destroy(m);
        }
        for (const auto& o : d["outline"]) {
            cairo_surface_t* s = Png(Key(contentDir, o));
            Draw(cr, s, x0, y0, cell);
            cairo_surface_destroy(s);
        }
        // The outline alone, with the triggers marked (turns orange, transitions blue, radius green).
        double x1 = x0 + cell + pad;
        cv.SetColor({1, 1, 1, 1});
        cairo_rectangle(cr, x1, y0, cell, cell);
        cairo_fill(cr);
        for (const auto& o : d["outline"]) {
            cairo_surface_t* s = Png(Key(contentDir, o));
            Draw(cr, s, x1, y0, cell);
            cairo_surface_destroy(s);
        }
        for (const auto& p : d["paths"]) {
            const auto& pts = p["points"];
            double len = p["length"].get<double>();
            // Start point.
            cv.SetColor({0.1, 0.7, 0.2, 1});
            // Drawn before the triggers and slightly smaller, so a trigger at t = 0 covers it.
            cairo_arc(cr, x1 + pts[0][0].get<double>() * k, y0 + pts[0][1].get<double>() * k, 4, 0, 2 * M_PI);
            cairo_fill(cr);
            for (const auto& t : p["triggers"]) {
                // A trigger's t is a fraction of the path length, so the loop walks the segments
                // until it has covered s. With length 100, t = 0.25 and segments of 10 and 30, s
                // is 25 and the mark falls 15 / 30, halfway along the second segment.
                double s = t["t"].get<double>() * len, acc = 0;
                Pt at{pts[0][0].get<double>(), pts[0][1].get<double>()};
                for (size_t q = 1; q < pts.size(); ++q) {
                    Pt a{pts[q - 1][0].get<double>(), pts[q - 1][1].get<double>()}, b{pts[q][0].get<double>(), pts[q][1].get<double>()};
                    double seg = std::hypot(b.x - a.x, b.y - a.y);
                    if (acc + seg >= s) {
                        // Repeated points give a segment of zero length, which must not be divided
                        // by.
                        at = a + (b - a) * (seg > 0 ? (s - acc) / seg : 0);
                        break;
                    }
                    acc += seg;
                    // If the stored length exceeds the sum of the segments, the mark ends on the
                    // last point.
                    at = b;
                }
                std::string op = t["op"];
                if (op == "transition") cv.SetColor({0.1, 0.3, 0.95, 1});
                else if (op == "radius") cv.SetColor({0.2, 0.8, 0.3, 1});
                else cv.SetColor(op == "left" ? Rgb{1, 0.5, 0, 1} : Rgb{0.9, 0.1, 0.5, 1});
                cairo_arc(cr, x1 + at.x * k, y0 + at.y * k, 4.5, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        double x2 = x1 + cell + pad;
        cv.SetColor(skin);
        cairo_rectangle(cr, x2, y0, cell, cell);
        cairo_fill(cr);
        cairo_surface_t* st = Png(Key(contentDir, d["stencil"]));
        Draw(cr, st, x2, y0, cell);
        cairo_surface_destroy(st);
    }
    // Skin tones, girl then boy.
    double y = rows * (cell + 40) + 40;
    for (const char* kind : {"Girl", "Boy"}) {
        Label(cr, pad, y - 6, std::string(kind) + " skins", 14);
        double x = pad;
        for (int n = 1; n <= 15; ++n) {
            fs::path f = contentDir / (std::string(ContentRoots::Game) + "Textures/Skin/" + kind + "/" + std::to_string(n) + ".png");
            // A missing tone is skipped before x advances, so the row closes up while each label
            // keeps its file number. All 15 tones take 12 + 15 * 88 = 1332 pixels, just inside the
            // sheet width of 1344.
            if (!fs::exists(f)) continue;
            cairo_surface_t* s = Png(f);
            Draw(cr, s, x, y, 80);
            cairo_surface_destroy(s);
            Label(cr, x + 30, y + 96, std::to_string(n), 12);
            x += 88;
        }
        y += skinRow;
    }
    PngWriter::Write(out, cv.Image());
}
