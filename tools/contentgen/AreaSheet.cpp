/*
 * Draws a contact sheet of the body areas as their browsing cameras frame them. Generate reads the
 * area list and the camera assets that the catalogue step has written, so that step has to run
 * first. It fills one Tile per camera entry, has worker threads render the tiles by ray marching
 * the figure's distance field in Trace, then lays the pictures out in a grid with frame and label
 * and writes a PNG. Trace touches just the tile it is given, which is what lets the threads share
 * the list without a lock.
 */
#include "AreaSheet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "Canvas.h"
#include "Vocabulary.h"
#include "game/content/CameraAreaData.h"
#include "game/content/FigureShape.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

Json Read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + f.string() + " (generate the content first)");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// What Trace needs for one camera, in the figure's space: cam is the camera's place, at the area's
// declared point, w and h the area's size. The image stays empty until Trace fills it.
struct Tile {
    bool girl;
    int number;
    std::string name, asset;
    figure::V3 cam, at;
    float tilt, pan, w, h;
    Rgba image;
};

void Trace(Tile& t) {
    // The figure is traced as it stands while browsed (in its idle pose), as the camera frames it.
    auto Rest = [&t](figure::V3 p) { return CameraAreaData::BrowseUnpose(t.girl, p); };
    // Has to equal tw and th in Generate, which copies the picture pixel by pixel with those
    // bounds.
    const int W = 135, H = 240;
    t.image = Rgba(W, H);
    const figure::AreaFrame fr = figure::FrameArea(t.girl, t.at);
    // The body parts near the area's centre; the tint below is limited to skin of these parts.
    const unsigned parts = figure::SkinPartsAt(t.girl, fr.centre, figure::kPatchPartReach);
    // Skin that moved away with an arm in that pose is not the area's when it lay beside it at rest
    // (a hand by the thigh), unless the area moves with the arm itself.
    const bool areaOnArm = figure::Length(CameraAreaData::BrowsePose(t.girl, fr.centre) - fr.centre) > 1e-5f;
    const figure::V3 f = figure::ViewDirection(figure::BaseForward(t.cam), t.tilt, t.pan);
    const figure::V3 right = figure::Normalized(figure::Cross({0, 1, 0}, f)), up = figure::Cross(f, right);
    // Half the height and half the width of the view at distance 1, which turn screen positions
    // into ray directions.
    const float ht = std::tan(figure::kSelectionFieldOfView * 0.5f * 3.14159265f / 180.0f), wt = ht * figure::kScreenAspect;
    const figure::V3 light = figure::Normalized({0.4f, 0.7f, 0.6f});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Pixel centres map to -1..1, with y turned round because row 0 is the top: x = 0
            // gives about -0.993, y = 0 about +0.998.
            const float sx = ((x + 0.5f) / W * 2 - 1) * wt, sy = (1 - (y + 0.5f) / H * 2) * ht;
            const figure::V3 dir = figure::Normalized(f + right * sx + up * sy);
            uint8_t* p = t.image.at(x, y);
            float r = 0.36f, g = 0.33f, b = 0.35f;
            float dist = 0;
            bool hit = false;
            // Sphere tracing: the distance to the nearest skin is how far the ray may advance
            // without passing through it. A ray that finds nothing within 140 steps or 3.5 units
            // keeps the background colour.
            for (int i = 0; i < 140 && dist < 3.5f; ++i) {
                // The ray runs through the posed figure while the distance field describes it at
                // rest, so each point is taken back to the rest pose before it is measured.
                const float d = figure::SkinDistance(t.girl, Rest(t.cam + dir * dist));
                if (d < 0.0008f) {
                    hit = true;
                    break;
                }
                dist += d;
            }
            if (hit) {
                // The same point in both poses; the gap between them tells how far the idle pose
                // moved this skin, and 0.025 or more excludes it unless the area is on the arm.
                const figure::V3 seen = t.cam + dir * dist, q = Rest(seen);
                const figure::V3 n = figure::SkinNormal(t.girl, q);
                const float k = 0.45f + 0.55f * std::max(0.0f, figure::Dot(n, light));
                r = 0.93f * k, g = 0.74f * k, b = 0.6f * k;
                const figure::V3 o = q - fr.centre;
                // Marked as the game lays the patch: on the skin of the body parts under the area's
                // centre only, so a hand hanging beside the area stays unmarked.
                if (std::abs(figure::Dot(o, fr.u)) < t.w * 0.5f && std::abs(figure::Dot(o, fr.v)) < t.h * 0.5f && std::abs(figure::Dot(o, fr.normal)) < 0.03f &&
                    figure::SkinDistance(t.girl, q, parts) < 0.01f && (areaOnArm || figure::Length(q - seen) < 0.025f))
                    r = 0.95f * k + 0.05f, g = 0.25f * k, b = 0.3f * k;
            }
            // Clamped before the cast, as converting a float outside the byte's range is
            // undefined.
            p[0] = uint8_t(std::clamp(r, 0.0f, 1.0f) * 255), p[1] = uint8_t(std::clamp(g, 0.0f, 1.0f) * 255), p[2] = uint8_t(std::clamp(b, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
}

}  // namespace

void AreaSheet::Generate(const fs::path& contentDir, const fs::path& out) {
    const std::string objects = std::string(ContentRoots::Game) + "Scriptable_Objects/";
    const Json areas = Read(contentDir / (objects + "Tattoo_Areas.asset"));
    std::vector<Tile> tiles;
    for (const char* asset : {"Boy", "Girl_1_Skin_Type", "Girl_2_Skin_Type"}) {
        const bool girl = std::string(asset) != "Boy";
        const Json cam = Read(contentDir / (objects + "Tattoo_Area_Selection_Camera/" + asset + ".asset"));
        const Json& list = areas[girl ? "Girl" : "Boy"];
        for (size_t i = 0; i < cam["areas"].size(); ++i) {
            const int number = cam["areas"][i].get<int>();
            // Area numbers start at 1 and the list at 0. Both girl assets read the same "Girl"
            // list.
            const Json& a = list.at(size_t(number - 1));
            Tile t;
            t.girl = girl;
            t.number = number;
            t.name = a["name"].get<std::string>();
            t.asset = asset;
            // The camera arrays run parallel to "areas": entry i of each belongs to the same area.
            const auto& c = cam["_cameraPositions"][i];
            t.cam = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
            t.at = {a["at"][0].get<float>(), a["at"][1].get<float>(), a["at"][2].get<float>()};
            t.tilt = cam["_tiltValues"][i].get<float>();
            t.pan = cam["_panValues"][i].get<float>();
            t.w = a["size"][0].get<float>();
            t.h = a["size"][1].get<float>();
            tiles.push_back(std::move(t));
        }
    }
    // hardware_concurrency may answer 0 when it does not know, hence the floor of one worker.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&, w] {
            // Workers take every n-th tile: with 8 of them, worker 0 renders tiles 0, 8, 16 and so
            // on. No tile has two writers.
            for (size_t i = w; i < tiles.size(); i += workers) Trace(tiles[i]);
        });
    for (auto& th : pool) th.join();

    const int cols = 10, tw = 135, th = 240, label = 34, pad = 8;
    // Rounds up, so 21 tiles take 3 rows of 10.
    const int rows = int((tiles.size() + cols - 1) / cols);
    Canvas cv(cols * (tw + pad) + pad, rows * (th + label + pad) + pad);
    cv.Clear({0.96, 0.94, 0.9, 1});
    cairo_t* cr = cv.cr();
    for (size_t i = 0; i < tiles.size(); ++i) {
        // A cell is 143 wide and 282 high with its label and gap: tile 12 lands in column 2, row
        // 1, at x = 294, y = 290.
        const int x = pad + int(i % cols) * (tw + pad), y = pad + int(i / cols) * (th + label + pad);
        const Tile& t = tiles[i];
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int yy = 0; yy < th; ++yy)
            for (int xx = 0; xx < tw; ++xx) {
                const uint8_t* p = t.image.at(xx, yy);
                unsigned char* q = data + yy * stride + xx * 4;
                // Cairo keeps a pixel as one native 32-bit ARGB word, which is B, G, R, A in
                // memory on a little-endian machine. Alpha is 255, so premultiplying changes
                // nothing.
                q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
            }
        // Cairo has to be told that the pixels were changed behind its back before it paints from
        // them.
        cairo_surface_mark_dirty(s);
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
        cairo_surface_destroy(s);
        // The area frame of the selection screen, where the screen draws it.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 1.5);
        const double fw = CameraAreaData::kFrameWidthShare, fh = CameraAreaData::kFrameHeightShare;
        // The frame's centre is measured from the bottom and cairo's y from the top. With a centre
        // of 0.6 and a height share of 0.4, say, the top edge lies at 0.2 of the tile.
        cairo_rectangle(cr, x + tw * (1 - fw) / 2, y + th * (1 - CameraAreaData::kFrameCentreY - fh / 2), tw * fw, th * fh);
        cairo_stroke(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.15, 0.13, 0.16);
        cairo_move_to(cr, x, y + th + 13);
        cairo_show_text(cr, (std::string(t.girl ? "Girl " : "Boy ") + std::to_string(t.number)).c_str());
        cairo_set_font_size(cr, 9.5);
        cairo_move_to(cr, x, y + th + 27);
        cairo_show_text(cr, t.name.c_str());
    }
    PngWriter::Write(out, cv.Image());
}
