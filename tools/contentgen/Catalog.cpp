/*
 * Turns the hand-written JSON sources into the assets the game loads, checking them on the way.
 * Generate works in a fixed order because later parts use earlier ones: the tattoos of the packs
 * yield the start colours of the palette asset, and the areas are needed to place their cameras.
 * GenerateLocales stands apart and writes one file per language. Checks report through
 * JsonSource::Fail with a path into the source, and the code after a check relies on it having
 * held, so Fail must not return. Files written before a failure stay in place.
 */
#include "Catalog.h"

#include "game/content/CameraAreaData.h"
#include "game/content/FigureShape.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "Canvas.h"
#include "Checks.h"
#include "Vocabulary.h"

namespace fs = std::filesystem;
using checks::Json;

namespace {

const std::string kObjects = std::string(ContentRoots::Game) + "Scriptable_Objects/";

// Writes next to the target and renames over it, so a failed write leaves the former asset as it
// was. The temporary file sits in the same directory because a rename does not cross file systems.
void WriteJson(const fs::path& file, const Json& j) {
    fs::create_directories(file.parent_path());
    auto tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << j.dump(1) << "\n";
        if (!f) throw std::runtime_error("cannot write " + file.string());
    }
    fs::rename(tmp, file);
}

// Returns the colour always with alpha: "#1a2b3c" becomes "#1a2b3cff", while a text of nine
// characters passes unchanged. Rgb::Hex serves as the validator here and its result is dropped;
// its exception is turned into an error that points at the key.
std::string HexOf(const JsonSource& src, const Json& obj, const std::string& ptr, const char* key) {
    std::string s = checks::Str(src, obj, ptr, key);
    try {
        Rgb c = Rgb::Hex(s);
        (void)c;
    } catch (const std::invalid_argument& e) {
        src.Fail(ptr + "/" + key, e.what());
    }
    return s.size() == 7 ? s + "ff" : s;
}

// Reads a list of ink names and keeps its order. An empty list passes here: the tattoos of a pack
// refuse it at the call, the unused packs accept it.
std::vector<std::string> Inks(const JsonSource& src, const Json& v, const std::string& ptr) {
    if (!v.is_array()) src.Fail(ptr, "expected a list of ink names");
    std::vector<std::string> r;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || Vocabulary::IndexOf(Vocabulary::ColorNames(), v[i].get<std::string>()) < 0)
            src.Fail(ptr + "/" + std::to_string(i), "not an ink name (Black, Blue, Red, ... Orange)");
        r.push_back(v[i].get<std::string>());
    }
    return r;
}

// An area as declared in areas.json, kept in memory after its asset is written because the cameras
// are computed from it. x, y and z are the declared point, w and h the size in metres.
struct Area {
    int number;
    std::string name;
    double x, y, z;
    std::string side;
    double w, h;
    int attach;
    bool alternative;
};

void WriteBorder(const fs::path& file, double w, double h) {
    const int pxPerM = 1600;
    // The picture has the area's proportions at 1600 pixels a metre. The smallest side allowed,
    // 0.03 m, comes to exactly the 48 pixel floor, and the largest, 0.6 m, to 960.
    int W = std::max(48, int(std::lround(w * pxPerM))), H = std::max(48, int(std::lround(h * pxPerM)));
    Canvas cv(W, H);
    cairo_t* cr = cv.cr();
    // The arms are 0.28 of the shorter side, so two brackets on one edge never meet: at 48 pixels
    // each reaches 6 + 13.4 in from its corner and about 9 stay open between them.
    double m = 6, len = std::min(W, H) * 0.28;
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cv.SetColor({1, 1, 1, 0.95});
    // Four corner brackets.
    double xs[2] = {m, W - m}, ys[2] = {m, H - m};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The signs make both arms point inwards from whichever corner this is.
            double x = xs[i], y = ys[j], dx = i ? -len : len, dy = j ? -len : len;
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x, y + dy);
        }
    cairo_stroke(cr);
    double dash[] = {8, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2);
    cv.SetColor({1, 1, 1, 0.55});
    // The dashed line lies 14 pixels in from each edge, which still leaves a 20 pixel square in
    // the smallest picture.
    cairo_rectangle(cr, m + 8, m + 8, W - 2 * m - 16, H - 2 * m - 16);
    cairo_stroke(cr);
    PngWriter::Write(file, cv.Image());
}

// The area-selection camera's field of view: browsing sees through the plain lens, the final
// presentation through its recomposition's zoom.
float SelectionHalfTan(bool final) {
    // The zoom scales the angle itself, before the tangent is taken.
    const float fov = figure::kSelectionFieldOfView * (final ? CameraAreaData::kFinalZoomScale : 1.0f);
    return std::tan(fov * 0.5f * 3.14159265f / 180.0f);
}

// The distance at which an area of w x h takes this share of the frame drawn over it (so that its
// curved skin still lies inside), and never under `atLeast`.
float FrameDistance(float atLeast, float w, float h, bool final) {
    constexpr float kShareOfFrame = 0.64f;
    const float halfTan = SelectionHalfTan(final);
    // At distance d the view is d * halfTan high from its middle to its edge, and the width
    // follows by the screen's aspect. Setting the area's half size to the wanted share of that and
    // solving for d gives both lines. With a height of 0.2, a halfTan of 0.3 and a frame share of
    // 0.5, for example, byHeight is 0.1 / 0.096, about 1.04.
    const float byWidth = (w * 0.5f) / (kShareOfFrame * CameraAreaData::kFrameWidthShare * halfTan * figure::kScreenAspect);
    const float byHeight = (h * 0.5f) / (kShareOfFrame * CameraAreaData::kFrameHeightShare * halfTan);
    // The larger distance wins, so the area fits in both directions.
    return std::max({atLeast, byWidth, byHeight});
}

// The extra downward tilt (degrees) that moves a point on the optical axis up onto the frame's centre.
double FrameAimTilt(bool final) {
    // Turns the share of the screen height into -1..1 about its middle: a centre at 0.5 gives 0
    // and no extra tilt, one at 0.6 gives 0.2 and so a small tilt down.
    const double ndc = 2.0 * CameraAreaData::kFrameCentreY - 1.0;
    return std::atan(ndc * SelectionHalfTan(final)) * 180.0 / 3.14159265358979;
}

}  // namespace

// Tattoos 9 to 11 of packs 3 and 10 get the pack and tattoo number written one after the other:
// pack 3, tattoo 9 is 39, and pack 10, tattoo 11 is 1011. The rest keep their own number, so 3 and
// 8 give 8.
int Catalog::ItemNumberFor(int pack, int tattoo) {
    if ((pack == 3 || pack == 10) && tattoo >= 9 && tattoo <= 11) return std::stoi(std::to_string(pack) + std::to_string(tattoo));
    return tattoo;
}

void Catalog::Generate(const fs::path& sourceDir, const fs::path& contentDir) {
    // Palette inks.
    JsonSource pal = JsonSource::Load(sourceDir / "palette/palette.json");
    checks::Keys(pal, pal.root(), "", {"inks", "unusedPacks"});
    const Json& inks = checks::Need(pal, pal.root(), "", "inks");
    if (!inks.is_array()) pal.Fail("/inks", "\"inks\" is a list");
    Json colorItems = Json::array();
    std::set<std::string> inkSeen;
    for (size_t i = 0; i < inks.size(); ++i) {
        const std::string p = "/inks/" + std::to_string(i);
        checks::Keys(pal, inks[i], p, {"name", "colorName", "color", "gradient"});
        std::string cn = checks::Str(pal, inks[i], p, "colorName");
        if (Vocabulary::IndexOf(Vocabulary::ColorNames(), cn) < 0) pal.Fail(p + "/colorName", "unknown ink \"" + cn + "\"");
        // insert reports false for a name already in the set.
        if (!inkSeen.insert(cn).second) pal.Fail(p + "/colorName", "ink \"" + cn + "\" is listed twice");
        const Json& g = checks::Need(pal, inks[i], p, "gradient");
        if (!g.is_array() || g.size() != 2) pal.Fail(p + "/gradient", "\"gradient\" holds two colours");
        Json item = Json::object();
        item["name"] = checks::Str(pal, inks[i], p, "name");
        item["colorName"] = cn;
        item["paintingItem"] = HexOf(pal, inks[i], p, "color");
        // HexOf reads a colour by key, so the two list entries are put into a small object first.
        Json tmp = Json::object();
        tmp["a"] = g[0];
        tmp["b"] = g[1];
        item["gradientColor1"] = HexOf(pal, tmp, p + "/gradient/0", "a");
        item["gradientColor2"] = HexOf(pal, tmp, p + "/gradient/1", "b");
        colorItems.push_back(item);
    }
    // Together with the two checks in the loop this makes the palette hold each ink of the
    // vocabulary exactly once.
    for (const auto& cn : Vocabulary::ColorNames())
        if (!inkSeen.count(cn)) pal.Fail("/inks", "the palette lacks the ink \"" + cn + "\"");

    // Packs.
    JsonSource packs = JsonSource::Load(sourceDir / "packs/packs.json");
    checks::Keys(packs, packs.root(), "", {"packs"});
    const Json& pj = checks::Need(packs, packs.root(), "", "packs");
    if (!pj.is_array() || pj.empty()) packs.Fail("/packs", "\"packs\" is a non-empty list");
    Json packsOut = Json::array();
    // Filled while the packs are read and keyed by the tattoo's colour pack, which need not be the
    // one its pack names. The palette asset is written from it further down.
    std::map<std::string, Json> startColors;  // colour pack -> item start colours
    std::set<int> packNumbers;
    std::set<std::string> objects;
    // Shared by all packs, since tattoos of different packs may draw on the same colour pack and
    // must not claim the same index in it.
    std::set<std::pair<std::string, int>> colorSlots;
    // Starts below 0 so that a free first pack passes the order check.
    int lastPrice = -1;
    for (size_t i = 0; i < pj.size(); ++i) {
        const std::string p = "/packs/" + std::to_string(i);
        const Json& P = pj[i];
        checks::Keys(packs, P, p, {"number", "object", "unlock", "price", "title", "colorPack", "tattoos"});
        int number = checks::Int(packs, P, p, "number", 1, 99);
        if (!packNumbers.insert(number).second) packs.Fail(p + "/number", "pack " + std::to_string(number) + " is listed twice");
        std::string object = checks::Str(packs, P, p, "object");
        if (!objects.insert(object).second) packs.Fail(p + "/object", "object name \"" + object + "\" is used twice");
        std::string unlock = checks::Str(packs, P, p, "unlock");
        if (unlock != "standart_free" && unlock != "specific_currency")
            packs.Fail(p + "/unlock", "\"unlock\" is standart_free or specific_currency");
        int price = checks::Int(packs, P, p, "price", 0, 1000000);
        if (unlock == "standart_free" && price != 0) packs.Fail(p + "/price", "a free pack costs 0");
        if (unlock == "specific_currency" && price <= 0) packs.Fail(p + "/price", "a bought pack has a price above 0");
        // Equal prices are allowed. As a free pack costs 0 and a bought one more, the ascending
        // order also puts the free packs first.
        if (price < lastPrice) packs.Fail(p + "/price", "packs are listed from the cheapest to the dearest");
        lastPrice = price;
        std::string colorPack = checks::Str(packs, P, p, "colorPack");
        if (Vocabulary::IndexOf(Vocabulary::PackNames(), colorPack) < 0)
            packs.Fail(p + "/colorPack", "unknown colour pack \"" + colorPack + "\"");
        const Json& tj = checks::Need(packs, P, p, "tattoos");
        if (!tj.is_array() || tj.size() < 6) packs.Fail(p + "/tattoos", "a pack holds at least six tattoos");
        Json packOut = Json::object();
        packOut["number"] = number;
        packOut["object"] = object;
        packOut["key"] = object + "_Pack";
        packOut["unlockType"] = unlock;
        packOut["price"] = price;
        packOut["title"] = checks::Str(packs, P, p, "title");
        Json tattoos = Json::array();
        std::set<int> numbers;
        for (size_t k = 0; k < tj.size(); ++k) {
            const std::string tp = p + "/tattoos/" + std::to_string(k);
            const Json& T = tj[k];
            checks::Keys(packs, T, tp, {"number", "design", "skinType", "colorPack", "colorIndex", "contourInks", "paintInks"});
            int tn = checks::Int(packs, T, tp, "number", 1, 99);
            if (!numbers.insert(tn).second) packs.Fail(tp + "/number", "tattoo " + std::to_string(tn) + " is listed twice");
            std::string design = checks::Str(packs, T, tp, "design");
            fs::path designSrc = sourceDir / "designs" / (design + ".json");
            // Checks that the source design is there, and nothing about its content.
            if (!fs::exists(designSrc)) packs.Fail(tp + "/design", "no design \"" + design + "\" in content/designs");
            int skin = checks::Int(packs, T, tp, "skinType", 1, 4);
            // A tattoo may name its own colour pack and otherwise takes its pack's. The name is
            // checked again because an override has not been seen yet.
            std::string cp = T.contains("colorPack") ? checks::Str(packs, T, tp, "colorPack") : colorPack;
            if (Vocabulary::IndexOf(Vocabulary::PackNames(), cp) < 0)
                packs.Fail(tp + "/colorPack", "unknown colour pack \"" + cp + "\"");
            int ci = checks::Int(packs, T, tp, "colorIndex", 0, 999);
            if (!colorSlots.insert({cp, ci}).second)
                packs.Fail(tp + "/colorIndex", "colour pack " + cp + " index " + std::to_string(ci) + " is used twice");
            auto contour = Inks(packs, checks::Need(packs, T, tp, "contourInks"), tp + "/contourInks");
            if (contour.empty()) packs.Fail(tp + "/contourInks", "a tattoo starts with at least one contour ink");
            auto paint = Inks(packs, checks::Need(packs, T, tp, "paintInks"), tp + "/paintInks");
            if (paint.empty()) packs.Fail(tp + "/paintInks", "a tattoo brings at least one painting ink forward");
            // Pack and tattoo number together, such as "3_9" for tattoo 9 of pack 3; the prefab
            // paths and the start colour names are built from it.
            const std::string tag = std::to_string(number) + "_" + std::to_string(tn);
            Json t = Json::object();
            t["number"] = tn;
            t["itemNumber"] = ItemNumberFor(number, tn);
            t["design"] = design;
            t["designData"] = ContentRoots::Designs() + design + "/design.json";
            t["skinType"] = skin;
            t["colorPack"] = cp;
            t["colorIndex"] = ci;
            t["rarity"] = "common";
            // The pack entry above keeps the source's "standart_free", while the tattoo entry
            // carries "standard_free".
            t["unlockType"] = unlock == "standart_free" ? "standard_free" : "specific_currency";
            // For pack 3, tattoo 9 and skin type 2 the template ends in "3_Pack/3_9_1.prefab" and
            // the outline in "3_Pack/2 - 3_9_2.prefab".
            t["template"] = std::string(ContentRoots::Game) + "Prefabs/Tattoo/" + std::to_string(number) + "_Pack/" + tag + "_1.prefab";
            t["outline"] = std::string(ContentRoots::Game) + "Prefabs/Tattoo_Outlines/" + std::to_string(number) + "_Pack/" +
                           std::to_string(skin) + " - " + tag + "_2.prefab";
            tattoos.push_back(t);
            Json isc = Json::object();
            isc["name"] = tag + " " + design;
            isc["m_colorIndex"] = ci;
            isc["startCounterColors"] = contour;
            isc["startPaitingColors"] = paint;
            // Entries follow the order of the catalogue, not of the indexes; the slot is what
            // m_colorIndex says, not the place in the list.
            startColors[cp].push_back(isc);
        }
        packOut["tattoos"] = tattoos;
        packsOut.push_back(packOut);
    }
    WriteJson(contentDir / (kObjects + "Tattoo_Packs.asset"), Json{{"packs", packsOut}});

    // Every colour pack carries an entry, also those no catalogue pack uses yet.
    const Json& unused = pal.root().contains("unusedPacks") ? pal.root()["unusedPacks"] : Json::object();
    if (!unused.is_object()) pal.Fail("/unusedPacks", "\"unusedPacks\" maps colour packs to start colours");
    for (auto it = unused.begin(); it != unused.end(); ++it) {
        const std::string p = "/unusedPacks/" + it.key();
        if (Vocabulary::IndexOf(Vocabulary::PackNames(), it.key()) < 0) pal.Fail(p, "unknown colour pack \"" + it.key() + "\"");
        // A colour pack gets its entries from one source or the other. Otherwise the indexes
        // counted from 0 below could meet those the tattoos have taken.
        if (startColors.count(it.key())) pal.Fail(p, "colour pack \"" + it.key() + "\" is used by the packs already");
        checks::Keys(pal, it.value(), p, {"contourInks", "paintInks", "count"});
        int count = checks::Int(pal, it.value(), p, "count", 1, 64);
        auto contour = Inks(pal, checks::Need(pal, it.value(), p, "contourInks"), p + "/contourInks");
        auto paint = Inks(pal, checks::Need(pal, it.value(), p, "paintInks"), p + "/paintInks");
        // All entries of an unused pack share the same inks and differ in name and index: a count
        // of 3 gives the indexes 0, 1 and 2.
        for (int k = 0; k < count; ++k) {
            Json isc = Json::object();
            isc["name"] = it.key() + " " + std::to_string(k);
            isc["m_colorIndex"] = k;
            isc["startCounterColors"] = contour;
            isc["startPaitingColors"] = paint;
            startColors[it.key()].push_back(isc);
        }
    }
    Json packStart = Json::array();
    // Going through the vocabulary rather than the map fixes the order of the output and finds the
    // packs that got no colours from either source.
    for (const auto& pn : Vocabulary::PackNames()) {
        if (!startColors.count(pn))
            pal.Fail("/unusedPacks", "colour pack \"" + pn + "\" has no start colours (add it to \"unusedPacks\")");
        packStart.push_back(Json{{"name", pn}, {"packNames", pn}, {"itemStartColors", startColors[pn]}});
    }
    WriteJson(contentDir / (kObjects + "Color_Palette.asset"), Json{{"colorItems", colorItems}, {"packStartColors", packStart}});

    // Body areas and their border pictures.
    JsonSource ar = JsonSource::Load(sourceDir / "areas/areas.json");
    checks::Keys(ar, ar.root(), "", {"Boy", "Girl"});
    std::map<std::string, std::vector<Area>> areas;
    Json areasOut = Json::object();
    for (const char* kind : {"Boy", "Girl"}) {
        const Json& list = checks::Need(ar, ar.root(), "", kind);
        if (!list.is_array()) ar.Fail(std::string("/") + kind, "a list of areas");
        Json kindOut = Json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string p = std::string("/") + kind + "/" + std::to_string(i);
            const Json& A = list[i];
            checks::Keys(ar, A, p, {"area", "name", "at", "side", "size", "attach", "alternative"});
            Area a;
            a.number = checks::Int(ar, A, p, "area", 1, 99);
            // Later code looks an area up by its number less one, here for the cameras and in the
            // contact sheet, so the numbers may have no gaps and no other order.
            if (a.number != int(i) + 1) ar.Fail(p + "/area", "areas are numbered 1, 2, 3... in order");
            a.name = checks::Str(ar, A, p, "name");
            auto at = checks::Vec(ar, checks::Need(ar, A, p, "at"), p + "/at", 3);
            a.x = at[0]; a.y = at[1]; a.z = at[2];
            a.side = checks::Str(ar, A, p, "side");
            if (a.side != "front" && a.side != "back" && a.side != "left" && a.side != "right")
                ar.Fail(p + "/side", "\"side\" is front, back, left or right");
            auto sz = checks::Vec(ar, checks::Need(ar, A, p, "size"), p + "/size", 2);
            a.w = sz[0]; a.h = sz[1];
            // The lower bound matches the smallest border picture; the size also sets how far away
            // the cameras stand.
            if (a.w < 0.03 || a.h < 0.03 || a.w > 0.6 || a.h > 0.6) ar.Fail(p + "/size", "an area is 0.03 to 0.6 m on a side");
            // The highest attach index depends on the figure: 8 for the boy, 10 for the girl.
            a.attach = checks::Int(ar, A, p, "attach", 0, std::string(kind) == "Boy" ? 8 : 10);
            // Optional; an area without it is not an alternative.
            a.alternative = A.contains("alternative") && A["alternative"].is_boolean() && A["alternative"].get<bool>();
            areas[kind].push_back(a);
            const std::string border = std::string(ContentRoots::Game) + "Textures/Area_Borders/" + kind + "/" +
                                       std::to_string(a.number) + ".png";
            WriteBorder(contentDir / border, a.w, a.h);
            Json ao = Json::object();
            ao["area"] = a.number;
            ao["name"] = a.name;
            ao["at"] = at;
            ao["side"] = a.side;
            ao["size"] = sz;
            ao["attach"] = a.attach;
            ao["alternative"] = a.alternative;
            ao["border"] = border;
            kindOut.push_back(ao);
        }
        areasOut[kind] = kindOut;
    }
    WriteJson(contentDir / (kObjects + "Tattoo_Areas.asset"), areasOut);

    // Area cameras, browsing and final framing, from each area's place on the body.
    JsonSource cams = JsonSource::Load(sourceDir / "cameras/cameras.json");
    checks::Keys(cams, cams.root(), "", {"assets"});
    const Json& assets = checks::Need(cams, cams.root(), "", "assets");
    if (!assets.is_object()) cams.Fail("/assets", "\"assets\" maps asset names to framings");
    for (auto it = assets.begin(); it != assets.end(); ++it) {
        const std::string p = "/assets/" + it.key();
        const Json& C = it.value();
        checks::Keys(cams, C, p, {"areas", "first", "count", "browse", "final"});
        std::string kind = checks::Str(cams, C, p, "areas");
        if (!areas.count(kind)) cams.Fail(p + "/areas", "\"areas\" is Boy or Girl");
        int first = checks::Int(cams, C, p, "first", 1, 99);
        int count = checks::Int(cams, C, p, "count", 1, 99);
        // first counts from 1: with first 3 and count 4 the areas 3 to 6 are framed, so the list
        // needs at least 6.
        if (first - 1 + count > int(areas[kind].size()))
            cams.Fail(p + "/count", "areas " + std::to_string(first) + " .. " + std::to_string(first + count - 1) +
                                        " are not all defined in areas.json");
        for (const char* phase : {"browse", "final"}) {
            const std::string pp = p + "/" + phase;
            const Json& F = checks::Need(cams, C, p, phase);
            checks::Keys(cams, F, pp, {"distance", "tilt", "pan", "height"});
            double dist = checks::Real(cams, checks::Need(cams, F, pp, "distance"), pp + "/distance", 0.1, 5);
            double tilt = checks::Real(cams, checks::Need(cams, F, pp, "tilt"), pp + "/tilt", -45, 45);
            double pan = checks::Real(cams, checks::Need(cams, F, pp, "pan"), pp + "/pan", -45, 45);
            double lift = checks::Real(cams, checks::Need(cams, F, pp, "height"), pp + "/height", -1, 1);
            // Four parallel lists. Each pass of the area loop adds one entry to every one of them,
            // and readers match them by index.
            Json pos = Json::array(), tilts = Json::array(), pans = Json::array(), nums = Json::array();
            // Each camera is placed from the figure's own skin: the area's centre on the optical axis,
            // far enough back for the area to fill about half the frame, seen from the side it faces
            // (for the final framing, as the visitor stands turned in that area's pose).
            const bool girl = kind == "Girl";
            for (int k = 0; k < count; ++k) {
                const Area& a = areas[kind][first - 1 + k];
                const bool final = std::string(phase) == "final";
                // Browsing uses a turn of 0, so the turned vectors below matter for the final
                // framing.
                const float turn = final ? figure::FinalPoseTurn(girl, a.number) : 0.0f;
                const figure::AreaFrame fr = figure::FrameArea(girl, {float(a.x), float(a.y), float(a.z)});
                // While browsing the visitor stands in its idle pose: the camera aims where the area is then.
                const figure::V3 centre = final ? figure::Turn(fr.centre, turn) : CameraAreaData::BrowsePose(girl, fr.centre);
                // The side the skin there faces decides where the camera stands (the declared side
                // breaks a tie), so an area is seen face on rather than edge on.
                const figure::V3 declared = figure::SideVector(a.side);
                // The declared side weighs about a third of the skin's normal, enough to settle a
                // diagonal: a normal of (0.7, 0, 0.7) on an area declared as front becomes (0.7,
                // 0, 1.05) before scaling, so the front wins.
                const figure::V3 facing = figure::Normalized(fr.normal + declared * 0.35f);
                // Skin that faces almost straight up or down has too little horizontal direction
                // left to choose a side from, so the declared one is taken.
                figure::V3 side = figure::Turn(std::abs(facing.y) > 0.9f ? declared : figure::V3{facing.x, 0, facing.z}, turn);
                // A side turned halfway faces the camera in front.
                side = std::abs(side.x) > std::abs(side.z) + 0.01f ? figure::V3{side.x > 0 ? 1.0f : -1.0f, 0, 0}
                                                                   : figure::V3{0, 0, side.z >= 0 ? 1.0f : -1.0f};
                // Candidates in order: face on, from the declared side, from the front, then each
                // from higher up looking down; the first the skin does not hide is kept.
                std::vector<std::pair<figure::V3, float>> tries;
                const figure::V3 declaredTurned = figure::Turn(declared, turn);
                // Skin that faces up (the top of a shoulder) is seen from above first, so that it shows
                // face on inside the frame rather than edge on along the body's outline.
                const bool facesUp = facing.y > 0.5f;
                // Height is the outer loop, so all three sides are tried at one height before the
                // next: nine candidates for skin that faces up, six for the rest. The order is the
                // preference, since the first clear view ends the search.
                for (float up : facesUp ? std::vector<float>{40.0f, 22.0f, 0.0f} : std::vector<float>{0.0f, 22.0f})
                    for (figure::V3 sv : {side, declaredTurned, figure::V3{0, 0, 1}}) tries.push_back({sv, up});
                // Declared outside the loop because the values of the candidate that is kept are
                // read after it.
                figure::V3 cam{};
                double areaPan = 0;
                for (size_t t = 0; t < tries.size(); ++t) {
                    figure::V3 sv = tries[t].first;
                    // Snapped to one of four directions here too, because the turned declared side
                    // can be at any angle. The 0.01 margin lets front and back win a tie: (0.71,
                    // 0, 0.71) becomes the front.
                    sv = std::abs(sv.x) > std::abs(sv.z) + 0.01f ? figure::V3{sv.x > 0 ? 1.0f : -1.0f, 0, 0} : figure::V3{0, 0, sv.z >= 0 ? 1.0f : -1.0f};
                    const bool sideways = std::abs(sv.x) > 0.5f;
                    // Side areas are looked at slightly from the front; front and back ones straight on.
                    areaPan = sideways ? (sv.x > 0 ? pan : -pan) : 0.0;
                    // The source's distance is a minimum; a large area pushes the camera farther
                    // back. The final framing stands another 15% away.
                    const float d = FrameDistance(float(dist), float(a.w), float(a.h), final) * (final ? 1.15f : 1.0f);
                    const figure::V3 f = figure::ViewDirection(sv * -1.0f, float(tilt) + tries[t].second, float(areaPan));
                    // Going back along the view direction puts the centre on the optical axis at
                    // distance d. Then a fifth of the source's height is added, so 0.5 lifts the
                    // camera by 0.1.
                    cam = centre - f * d + figure::V3{0, float(lift) * 0.2f, 0};
                    // The skin queries and the area's frame work on the unturned figure, so
                    // instead of turning the body the camera is turned back the other way.
                    const figure::V3 from = figure::Turn(cam, -turn);
                    // The centre and the skin under at least two corners in plain view, as the
                    // content validator asks.
                    const float headTurn = final ? figure::FinalPoseHeadTurn(girl, a.number) : 0.0f;
                    // Tells whether a point on the skin is in view from the camera. The ray runs
                    // 0.05 past the point so that it can reach the skin there, and a hit up to
                    // 0.03 short still counts as the point itself. For a point 1.20 away, a hit at
                    // 1.18 means seen and one at 0.90 hidden.
                    auto seen = [&](figure::V3 to) {
                        const float span = figure::Length(to - from);
                        auto hit = figure::CastToPosedSkin(girl, from, figure::Normalized(to - from), span + 0.05f, headTurn);
                        return !hit || figure::Length(*hit - from) >= span - 0.03f;
                    };
                    int hiddenCorners = 0;
                    // The four corners of the area. FrameArea is asked again at each, because a
                    // flat corner may float off the curved body and the skin belonging to it is
                    // what has to be seen.
                    for (float du : {-0.5f, 0.5f})
                        for (float dv : {-0.5f, 0.5f})
                            hiddenCorners += !seen(figure::FrameArea(girl, fr.centre + fr.u * (du * float(a.w)) + fr.v * (dv * float(a.h))).centre);
                    // A positive distance means that the camera is outside the body. Up to two
                    // corners may be hidden, as an area wrapped round a limb can lose one edge to
                    // the curve.
                    const bool clear = figure::SkinDistance(girl, from) > 0 && seen(fr.centre) && hiddenCorners <= 2;
                    // The camera stands on the line through the centre; it then looks down a little more so
                    // that the centre shows on the frame's centre, above the middle of the screen.
                    const double aimed = tilt + tries[t].second + FrameAimTilt(final);
                    // Leaving here keeps this candidate's cam and areaPan, which are stored after
                    // the loop.
                    if (clear) {
                        tilts.push_back(aimed);
                        break;
                    }
                    // When no candidate is clear the last one stands. Either way exactly one tilt
                    // is added per area, which keeps the lists parallel.
                    if (t + 1 == tries.size()) tilts.push_back(aimed);
                }
                // Rounds the position to three decimals, so 1.23456 is stored as 1.235.
                auto r3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
                pos.push_back({r3(cam.x), r3(cam.y), r3(cam.z)});
                // While browsing, a pan of exactly 0 is not applied: the camera keeps the pan of the
                // area shown before. An area seen straight on gets a pan too small to see instead, so
                // the camera does turn back to it.
                const bool browse = std::string(phase) == "browse";
                pans.push_back(browse && areaPan == 0.0 ? double(CameraAreaData::kStraightPan) : areaPan);
                nums.push_back(a.number);
            }
            Json asset{{"_cameraPositions", pos}, {"_tiltValues", tilts}, {"_panValues", pans}, {"areas", nums}};
            // The framing named "Boy" goes to "Boy.asset" for browsing and to the same name under
            // "Final_Presentation/" for the final one. The contact sheet reads the browsing files.
            std::string dir = kObjects + "Tattoo_Area_Selection_Camera/" + (std::string(phase) == "final" ? "Final_Presentation/" : "");
            WriteJson(contentDir / (dir + it.key() + ".asset"), asset);
        }
    }
}

void Catalog::GenerateLocales(const fs::path& sourceDir, const fs::path& contentDir) {
    std::map<std::string, std::vector<std::string>> keys;
    std::vector<std::string> langs;
    for (const auto& entry : fs::directory_iterator(sourceDir / "locales")) {
        if (entry.path().extension() != ".json") continue;
        langs.push_back(entry.path().stem().string());
    }
    // A directory is listed in no particular order. Sorting fixes which language is the reference,
    // and with it the wording of the errors, from one run to the next.
    std::sort(langs.begin(), langs.end());
    if (langs.empty()) throw SourceError((sourceDir / "locales").string() + ":1: no language files");
    // The sids of the first language in sorted order; each later one has to have exactly the same
    // set.
    std::vector<std::string> reference;
    std::string referenceFile;
    for (const auto& lang : langs) {
        fs::path file = sourceDir / "locales" / (lang + ".json");
        JsonSource src = JsonSource::Load(file);
        checks::Keys(src, src.root(), "", {"langCode", "texts"});
        std::string code = checks::Str(src, src.root(), "", "langCode");
        // The file name gave the language and the code names the output, so a mismatch would write
        // the texts under another language.
        if (code != lang) src.Fail("/langCode", "\"langCode\" must match the file name (" + lang + ")");
        static const std::set<std::string> known{"EN", "RU", "TR", "ES", "PT", "ID", "FR", "JA", "IT", "DE", "HI", "ZH", "KO"};
        if (!known.count(code)) src.Fail("/langCode", "\"" + code + "\" is not a language code the game knows");
        const Json& texts = checks::Need(src, src.root(), "", "texts");
        if (!texts.is_object() || texts.empty()) src.Fail("/texts", "\"texts\" maps sids to texts");
        Json data = Json::array();
        std::vector<std::string> sids;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const std::string p = "/texts/" + it.key();
            if (it.key().rfind("SID_", 0) != 0) src.Fail(p, "a sid begins with SID_");
            if (!it.value().is_string() || it.value().get<std::string>().empty()) src.Fail(p, "a text is a non-empty string");
            data.push_back(Json{{"sid", it.key()}, {"localeString", it.value()}});
            sids.push_back(it.key());
        }
        // Has to come before the lookup below, which needs the key to exist because texts is
        // const.
        if (!texts.contains("SID_TIME_FORMAT")) src.Fail("/texts", "missing SID_TIME_FORMAT (day,hour,minute,second postfixes)");
        {
            std::string tf = texts["SID_TIME_FORMAT"].get<std::string>();
            // Three commas make four parts, as in "d,h,m,s".
            if (std::count(tf.begin(), tf.end(), ',') != 3)
                src.Fail("/texts/SID_TIME_FORMAT", "SID_TIME_FORMAT holds four postfixes separated by commas");
        }
        // Empty just for the first language, since a file without texts has been refused above.
        if (reference.empty()) {
            reference = sids;
            referenceFile = file.string();
        } else {
            // Compared both ways, so a sid that is missing and one that is extra are each reported
            // by name.
            std::set<std::string> a(reference.begin(), reference.end()), b(sids.begin(), sids.end());
            for (const auto& s : a)
                if (!b.count(s)) src.Fail("/texts", "missing " + s + " (present in " + referenceFile + ")");
            for (const auto& s : b)
                if (!a.count(s)) src.Fail("/texts/" + s, s + " is not in " + referenceFile);
        }
        // Written as soon as this language passes, so the languages before a faulty one are
        // already in place when the run stops.
        WriteJson(contentDir / "Resources" / ("Locale_" + code + ".json"), Json{{"langCode", code}, {"data", data}});
    }
}
