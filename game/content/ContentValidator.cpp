/*
 * Walks the game's content folder and gathers a list of violations, each naming the content key at
 * fault and what is wrong with it. Run passes one shared Check through the groups in turn:
 * visitors, areas and cameras, figure meshes, palette, pack catalogue with its designs, sounds,
 * languages and settings. A failed check adds an entry and the walk goes on, so one run reports
 * problems from several groups together. Results of earlier steps feed later ones: the area
 * catalogue goes to the camera checks, the palette to the catalogue checks and the pack titles to
 * the language checks. RunForGame registers the templates first, because template keys can only be
 * looked up after that.
 */
#include "game/content/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/Files.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/CameraAreaData.h"
#include "game/content/FigureShape.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentNumbers.h"
#include "game/content/ContentTemplates.h"
#include "game/content/DesignData.h"
#include "game/content/JsonFields.h"
#include "game/content/PackCatalogData.h"
#include "game/content/PaletteData.h"

namespace fs = std::filesystem;

namespace {

// State shared by the checks of one run. Its helpers record their own violations and return
// nothing or null on failure, so callers just skip what depends on the result and must not report
// the same failure again.
struct Check {
    fs::path root;
    ContentValidator::Options options;
    std::vector<ContentViolation> out;
    // Decoded pictures by key. A failed decode is kept as an empty entry, so asking for the same
    // key again neither reads the file nor reports it a second time.
    std::map<std::string, std::optional<engine::Image>> images;

    void Fail(const std::string& key, const std::string& what) { out.push_back({key, what}); }

    // Turns a content key into a path, with one violation for a key that leaves the root and
    // another for a file that does not exist. Keys taken from inside JSON files, such as a
    // design's masks, come through here too, so they are held to the same folder.
    std::optional<fs::path> File(const std::string& key) {
        auto f = engine::Files::ResolveInside(root, key);
        if (!f) {
            Fail(key, "the key leads outside the content folder");
            return std::nullopt;
        }
        // The overload with an error code does not throw on a filesystem error: it answers false,
        // and the key is reported like an absent file.
        std::error_code ec;
        if (!fs::is_regular_file(*f, ec)) {
            Fail(key, "does not resolve: no such file");
            return std::nullopt;
        }
        return f;
    }
    // Decodes a picture whose pixels are checked (skin tones).
    const engine::Image* Decode(const std::string& key) {
        auto it = images.find(key);
        if (it == images.end()) {
            std::optional<engine::Image> img;
            if (auto f = File(key)) {
                img = engine::PngCodec::ReadFile(*f);
                if (!img) Fail(key, "is not a readable PNG");
            }
            it = images.emplace(key, std::move(img)).first;
        }
        // The pointer refers to an entry of the map and stays valid while more pictures are added,
        // since inserting into a std::map does not move its elements. Replacing it with a
        // container that relocates its entries would leave callers with dangling pointers.
        return it->second ? &*it->second : nullptr;
    }
    // Checks a picture's structure without decoding it: the signature, a header with a size, and
    // the end chunk, so a missing, foreign or cut-off file is caught. Gives its size.
    std::optional<std::pair<int, int>> Png(const std::string& key) {
        auto f = File(key);
        if (!f) return std::nullopt;
        auto bytes = engine::Files::Read(*f, engine::FileKind::Png);
        static const char sig[] = "\x89PNG\r\n\x1a\n";
        // PNG stores its numbers with the high byte first. The lambda reads through bytes
        // unchecked, so it may only be called once the content is known to exist and to be long
        // enough.
        auto be32 = [&](size_t i) {
            const auto* u = reinterpret_cast<const unsigned char*>(bytes->data() + i);
            return int((u[0] << 24) | (u[1] << 16) | (u[2] << 8) | u[3]);
        };
        // The order of the tests matters: presence and length come first because the later ones
        // index into the data. 45 bytes is the smallest possible frame: 8 of signature, 25 for the
        // IHDR chunk and 12 for IEND. The header's type is at offset 12, width at 16 and height at
        // 20, while the end chunk's type starts 8 bytes before the end, ahead of its checksum.
        // Extra bytes after IEND therefore make the file fail.
        if (!bytes || bytes->size() < 45 || bytes->compare(0, 8, sig, 8) != 0 || bytes->compare(12, 4, "IHDR") != 0 ||
            bytes->compare(bytes->size() - 8, 4, "IEND") != 0 || be32(16) <= 0 || be32(20) <= 0) {
            Fail(key, "is not a readable PNG");
            return std::nullopt;
        }
        return std::make_pair(be32(16), be32(20));
    }
    // Reads a content file through the game's own reader; a refusal is a violation, one for each
    // number out of range so every one is named.
    template <class T>
    std::shared_ptr<T> Read(const std::string& key, const fs::path& file, const char* what) {
        // The same error text serves both stages: the JSON reader fills it when the file cannot be
        // parsed, FromJson when the fields are refused. Null is returned only after the refusal
        // has been split and reported, so callers just stop there.
        std::string error;
        auto j = JsonFields::ReadFile(file, error);
        std::optional<T> value;
        if (j) value = T::FromJson(*j, error);
        if (value) return std::make_shared<T>(std::move(*value));
        for (const auto& part : ContentNumbers::Split(error)) Fail(key, std::string("is not a readable ") + what + ": " + part);
        return nullptr;
    }
    // Does nothing unless the options ask for it, so the files can be checked on their own without
    // registering templates.
    void Template(const std::string& key) {
        if (options.checkTemplates && !engine::Assets::HasTemplate(key)) Fail(key, "no template is registered under this key");
    }
};

// Averages the red, green and blue of a four-channel picture, ignoring alpha. The result stays in
// the scale of the stored pixel values rather than being brought to 0..1, and the tone threshold
// in Visitors is measured in that same scale.
engine::Color Mean(const engine::Image& img) {
    double s[3] = {0, 0, 0};
    size_t n = static_cast<size_t>(img.width) * img.height;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) s[c] += img.pixels[i * 4 + c];
    return engine::Color(float(s[0] / n), float(s[1] / n), float(s[2] / n), 1);
}

void Visitors(Check& c) {
    for (bool girl : {true, false}) {
        std::vector<std::pair<int, engine::Color>> tones;
        // A skin that cannot be decoded has already been reported by Decode and is left out, so it
        // takes no part in the tone comparison.
        for (int n : girl ? ContentKeys::GirlSkinNumbers() : ContentKeys::BoySkinNumbers())
            if (const auto* img = c.Decode(girl ? ContentKeys::GirlSkin(n) : ContentKeys::BoySkin(n))) tones.push_back({n, Mean(*img)});
        // Skins are told apart by tone: no two of one visitor kind may look alike.
        for (size_t i = 0; i < tones.size(); ++i)
            for (size_t k = i + 1; k < tones.size(); ++k) {
                const auto& a = tones[i].second;
                const auto& b = tones[k].second;
                double d = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
                // The distance is the straight line between two average colours. Averages of (200,
                // 150, 120) and (203, 154, 120) are 5 apart and fail. The inner loop starts after
                // i, so each pair is compared once and the violation goes to the later skin,
                // naming the earlier one.
                if (d < 6)
                    c.Fail(girl ? ContentKeys::GirlSkin(tones[k].first) : ContentKeys::BoySkin(tones[k].first),
                           "its tone is too close to skin " + std::to_string(tones[i].first));
            }
        for (int n : girl ? ContentKeys::GirlHairNumbers() : ContentKeys::BoyHairNumbers()) c.Png(ContentKeys::Hair(girl, n));
        c.Template(ContentKeys::VisitorTemplate(girl));
    }
    for (int n : ContentKeys::LegsAndTorsoNumbers()) c.Png(ContentKeys::LegsAndTorso(n));
    for (int n : ContentKeys::ShortsNumbers()) c.Png(ContentKeys::Shorts(n));
    for (int n : ContentKeys::FeetNumbers()) c.Png(ContentKeys::Feet(n));
    for (int n = 1; n <= 3; ++n) {
        c.Png(ContentKeys::Eyes(n));
        c.Png(ContentKeys::Teeth(n));
    }
    for (int n = 1; n <= 5; ++n) {
        // This key leads to a JSON material instead of a picture. Its \"_MainTex\" text is itself
        // a content key, which is then checked like other pictures.
        const std::string key = ContentKeys::Mohawk(n);
        auto f = c.File(key);
        if (!f) continue;
        std::string error;
        auto j = JsonFields::ReadFile(*f, error);
        if (!j || !j->is_object() || !(*j).contains("_MainTex") || !(*j)["_MainTex"].is_string()) {
            c.Fail(key, "is not a material with a \"_MainTex\" texture");
            continue;
        }
        c.Png((*j)["_MainTex"].get<std::string>());
    }
}

// Every generated part of both visitor figures reads as a mesh.
void FigureMeshes(Check& c) {
    for (bool girl : {false, true})
        for (const auto& part : figure::Parts(girl)) {
            const std::string key = ContentKeys::FigureMesh(girl, part.name);
            auto f = c.File(key);
            if (!f) continue;
            std::string why;
            // The reader's reason is appended after \"it\", so the text it gives has to read on
            // from there.
            if (!figure::ReadMeshFile(*f, &why)) c.Fail(key, "is not a usable figure mesh: it " + why);
        }
}

// Checks the browsing and the final camera asset of three visitor kinds, then the areas each
// visitor can browse. The area catalogue may be null when it could not be read: the assets,
// borders and templates are still checked, and only the comparisons with the catalogue are left
// out.
void Cameras(Check& c, const AreaCatalogData* areas) {
    struct Kind {
        bool girl;
        int skin;
    };
    for (Kind k : {Kind{false, 0}, Kind{true, 1}, Kind{true, 2}}) {
        const int expected = ContentKeys::AreaCount(k.girl, k.skin), first = ContentKeys::FirstArea(k.girl, k.skin);
        for (bool final : {false, true}) {
            const std::string key = ContentKeys::CameraAsset(k.girl, k.skin, final);
            auto f = c.File(key);
            if (!f) continue;
            auto data = c.Read<CameraAreaData>(key, *f, "area camera asset");
            if (!data) continue;
            const size_t n = data->_cameraPositions.size();
            // A difference in length does not end the checks for this asset. The loops below stay
            // within the length of the array they read, and CheckFraming stops at the shortest
            // one.
            if (data->_tiltValues.size() != n || data->_panValues.size() != n)
                c.Fail(key, "positions, tilts and pans differ in length (" + std::to_string(n) + ", " +
                                std::to_string(data->_tiltValues.size()) + ", " + std::to_string(data->_panValues.size()) + ")");
            if (int(n) != expected)
                c.Fail(key, "describes " + std::to_string(n) + " areas; this visitor kind has " + std::to_string(expected));
            // Area numbers must run on without gaps from the first number of the visitor kind.
            // With a first area of 1, entry 0 has to be numbered 1 and entry 3 numbered 4.
            for (size_t i = 0; i < data->areas.size(); ++i)
                if (data->areas[i] != first + int(i)) c.Fail(key, "area " + std::to_string(i) + " is numbered " + std::to_string(data->areas[i]));
            // Browsing leaves the pan unchanged for a pan of 0, so such an area would be shown
            // through the pan of the one before it, not the framing checked below.
            if (!final)
                for (size_t i = 1; i < data->_panValues.size(); ++i)
                    if (data->_panValues[i] == 0.0f)
                        c.Fail(key, "entry " + std::to_string(i) + " has a pan of 0, which keeps the pan of the area before it (use " +
                                        std::to_string(CameraAreaData::kStraightPan) + " to look straight on)");
            if (areas)
                for (auto& v : ContentValidator::CheckFraming(*areas, *data, k.girl, final, key)) c.out.push_back(std::move(v));
        }
    }
    // Every area a visitor can browse: its border, its work model(s) and its visitor body part.
    for (bool girl : {false, true}) {
        // Areas are numbered from 1. These two limits are written out here and not taken from
        // ContentKeys::AreaCount, so a change in the number of areas has to be made in both
        // places.
        const int last = girl ? 27 : 19;
        for (int a = 1; a <= last; ++a) {
            c.Png(ContentKeys::AreaBorder(girl, a));
            c.Template(ContentKeys::WorkModel(girl, a, false));
            c.Template(ContentKeys::VisitorBodyPart(girl, a));
            if (ContentKeys::HasAlternativeModel(girl, a)) c.Template(ContentKeys::WorkModel(girl, a, true));
            if (!areas) continue;
            const auto* area = areas->Find(girl, a);
            const std::string key = ContentKeys::AreaCatalog();
            const std::string which = std::string(girl ? "girl" : "boy") + " area " + std::to_string(a);
            if (!area) {
                c.Fail(key, which + " is missing");
                continue;
            }
            // The catalogue repeats facts that ContentKeys also works out: attachment point,
            // alternative model and border key. Each pair must agree, so an area changed on one
            // side alone shows up here.
            if (area->attach != ContentKeys::AttachmentPoint(girl, a))
                c.Fail(key, which + " attaches at point " + std::to_string(area->attach) + ", the visitor uses " +
                                std::to_string(ContentKeys::AttachmentPoint(girl, a)));
            if (area->alternative != ContentKeys::HasAlternativeModel(girl, a))
                c.Fail(key, which + (area->alternative ? " has an alternative work model the game never loads"
                                                       : " lacks the alternative work model the game loads"));
            if (area->border != ContentKeys::AreaBorder(girl, a)) c.Fail(key, which + " names the border " + area->border);
        }
    }
}

// Checks one design's contour paths, then its colour layers, then its pictures. Problems in the
// design's own data are reported under its key. A wrong mask size or an empty part is reported
// under the key of that picture.
void Design(Check& c, const std::string& key, const DesignData& d) {
    const int np = int(d.paths.size());
    if (np < 2 || np > 5) c.Fail(key, "has " + std::to_string(np) + " contour paths; a design has 2 to 5");
    if (d.TransitionCount() != np - 1)
        c.Fail(key, "has " + std::to_string(d.TransitionCount()) + " transition triggers for " + std::to_string(np) +
                        " paths; it needs one fewer than paths");
    for (int i = 0; i < np; ++i) {
        const auto& p = d.paths[i];
        const std::string which = "path " + std::to_string(i + 1);
        int transitions = 0;
        // Starts below the valid range 0..1, so a path without turns passes the later comparison
        // with any valid transition.
        float lastTurn = -1;
        for (const auto& t : p.triggers) {
            if (t.t < 0 || t.t > 1) c.Fail(key, which + " has a trigger outside the path (" + std::to_string(t.t) + ")");
            if (t.op == "transition") {
                ++transitions;
                if (i == np - 1) c.Fail(key, "the last path has a transition trigger");
            } else if (t.op == "left" || t.op == "right") {
                lastTurn = std::max(lastTurn, t.t);
            } else if (t.op == "radius") {
                if (t.width <= 0) c.Fail(key, which + " changes the radius to " + std::to_string(t.width));
            } else {
                c.Fail(key, which + " has an unknown trigger \"" + t.op + "\"");
            }
        }
        // Each path but the last carries exactly one transition, which leads on to the next path.
        // The total tested above could still be right with two on one path and none on another, so
        // the count is also taken for each path.
        if (i < np - 1 && transitions != 1) c.Fail(key, which + " has " + std::to_string(transitions) + " transition triggers; it needs one");
        // This needs a second pass because triggers may be listed in any order, and the last turn
        // is known only after all have been seen. Turns at 0.2 and 0.7 with a transition at 0.5
        // fail, while a transition at exactly 0.7 passes.
        for (const auto& t : p.triggers)
            if (t.op == "transition" && t.t < lastTurn) c.Fail(key, which + " has a turn after its transition");
        if (p.points.size() < 2) c.Fail(key, which + " has fewer than two points");
        else if (p.points[0].x == p.points[1].x && p.points[0].y == p.points[1].y) c.Fail(key, which + " starts with two equal points");
        for (const auto& q : p.points)
            if (q.x < 0 || q.y < 0 || q.x > d.width || q.y > d.height) {
                c.Fail(key, which + " leaves the design's bounds");
                break;
            }
    }
    if (d.layers.empty() || d.layers.size() > 4) c.Fail(key, "has " + std::to_string(d.layers.size()) + " colour layers; a design has 1 to 4");
    for (size_t i = 0; i < d.layers.size(); ++i) {
        const auto& L = d.layers[i];
        const std::string which = "layer " + std::to_string(i + 1);
        // Bounds hold left, top, right and bottom in the design's own units. The right and bottom
        // edges may equal the design's width and height.
        if (L.bounds[0] < 0 || L.bounds[1] < 0 || L.bounds[2] > d.width || L.bounds[3] > d.height || L.area <= 0)
            c.Fail(key, which + " lies outside the design's bounds or is empty");
        // Written as a negated range so that a share that is not a number is refused too, since
        // every comparison with it is false.
        if (!(L.share > 0 && L.share <= 1)) c.Fail(key, which + " has the completion share " + std::to_string(L.share));
        if (std::find(ContentKeys::ColorNames().begin(), ContentKeys::ColorNames().end(), L.ink) == ContentKeys::ColorNames().end())
            c.Fail(key, which + " suggests the unknown ink " + L.ink);
        if (L.start.x < L.bounds[0] || L.start.y < L.bounds[1] || L.start.x > L.bounds[2] || L.start.y > L.bounds[3])
            c.Fail(key, which + "'s painting start lies outside the layer");
        if (auto m = c.Png(L.mask))
            if (m->first != d.width || m->second != d.height) c.Fail(L.mask, "is not the design's size");
        // A double tattoo needs two parts and two dotted sketches in each layer. A single one has
        // no parts and one sketch, as its layer mask already covers the whole.
        const size_t wantParts = d.isDouble ? 2 : 0, wantSketches = d.isDouble ? 2 : 1;
        if (L.parts.size() != wantParts) c.Fail(key, which + " has " + std::to_string(L.parts.size()) + " parts");
        if (L.sketches.size() != wantSketches) c.Fail(key, which + " has " + std::to_string(L.sketches.size()) + " dotted sketches");
        for (const auto& p : L.parts) {
            c.Png(p.mask);
            if (p.area <= 0) c.Fail(p.mask, "is empty");
        }
        for (const auto& s : L.sketches) c.Png(s);
    }
    if (d.outline.empty() || d.outline.size() > 2) c.Fail(key, "has " + std::to_string(d.outline.size()) + " outline pictures");
    for (const auto& o : d.outline) c.Png(o);
    c.Png(d.sketch);
    c.Png(d.stencil);
}

// Checks the packs and their tattoos, reading each design they name, and notes on the way which
// kinds of content occur. The palette may be null, in which case the start inks are not looked up.
void Catalogue(Check& c, const PaletteData* palette) {
    const std::string key = ContentKeys::PackCatalog();
    auto f = c.File(key);
    if (!f) return;
    auto cat = c.Read<PackCatalogData>(key, *f, "catalogue");
    if (!cat) return;
    if (cat->packs.size() < 5) c.Fail(key, "has " + std::to_string(cat->packs.size()) + " packs; the game shows at least five");
    for (int special : {3, 4, 10})
        if (!cat->FindPack(special)) c.Fail(key, "has no pack " + std::to_string(special));
    // Collected over all packs and judged only after the loop, because these rules concern the
    // catalogue as a whole. Only designs that could be read count towards the double and two-part
    // flags.
    std::set<int> skinTypes;
    bool hasDouble = false, hasTwoPart = false, hasFree = false, hasPaid = false;
    std::map<std::string, std::shared_ptr<DesignData>> designs;
    std::set<std::string> tried, objects;
    for (const auto& p : cat->packs) {
        const std::string which = "pack " + std::to_string(p.number);
        if (!objects.insert(p.object).second) c.Fail(key, which + " reuses the object name " + p.object);
        // The preference key must follow from the object name: an object called \"Roses\" needs
        // the key \"Roses_Pack\".
        if (p.key != p.object + "_Pack") c.Fail(key, which + "'s preference key is not its object name + \"_Pack\"");
        // The unlock type decides the price rule: a free pack must cost exactly 0 and a bought one
        // more than 0. The spelling is compared as it stands in the data, so it must not be
        // corrected on one side only.
        if (p.unlockType == "standart_free") {
            hasFree = true;
            if (p.price != 0) c.Fail(key, which + " is free but priced " + std::to_string(p.price));
        } else if (p.unlockType == "specific_currency") {
            hasPaid = true;
            if (p.price <= 0) c.Fail(key, which + " is bought but costs nothing");
        } else {
            c.Fail(key, which + " has the unknown unlock type " + p.unlockType);
        }
        if (p.tattoos.size() < 6) c.Fail(key, which + " has " + std::to_string(p.tattoos.size()) + " tattoos; a pack has at least six");
        std::set<int> numbers;
        for (const auto& t : p.tattoos) {
            const std::string tw = which + " tattoo " + std::to_string(t.number);
            if (!numbers.insert(t.number).second) c.Fail(key, tw + " is listed twice");
            // The catalogue stores both the item number and the number it is renumbered to within
            // its pack. The template and outline keys are built from the latter, so a mismatch
            // would lead to another tattoo's content.
            if (ContentKeys::RenumberTattoo(p.number, t.itemNumber) != t.number)
                c.Fail(key, tw + ": its item number " + std::to_string(t.itemNumber) + " is renumbered to " +
                                std::to_string(ContentKeys::RenumberTattoo(p.number, t.itemNumber)));
            if (t.templateKey != ContentKeys::TattooTemplate(p.number, t.number)) c.Fail(key, tw + " names the template " + t.templateKey);
            if (t.outlineKey != ContentKeys::TattooOutline(p.number, t.number, t.skinType))
                c.Fail(key, tw + " names the outline " + t.outlineKey);
            c.Template(ContentKeys::TattooTemplate(p.number, t.number));
            c.Template(ContentKeys::TattooOutline(p.number, t.number, t.skinType));
            if (t.skinType < 1 || t.skinType > 4) c.Fail(key, tw + " has the skin type " + std::to_string(t.skinType));
            skinTypes.insert(t.skinType);
            if (t.designData != ContentKeys::DesignData(t.design)) c.Fail(key, tw + " names the design data " + t.designData);
            // Refers to the slot in the map, so a design read here is kept for other tattoos that
            // share it. A design that fails leaves its slot null, and the set of tried keys then
            // prevents a second read.
            auto& d = designs[t.designData];
            if (!d && tried.insert(t.designData).second) {  // a broken design is reported once
                if (auto df = c.File(t.designData)) {
                    d = c.Read<DesignData>(t.designData, *df, "design");
                    if (d) Design(c, t.designData, *d);
                }
            }
            if (d) {
                hasDouble = hasDouble || d->isDouble;
                hasTwoPart = hasTwoPart || d->outline.size() == 2;
            }
            if (palette) {
                // Looked up for each tattoo, not for each design, because the colour pack and
                // index belong to the tattoo and may differ where a design is shared.
                const auto* start = palette->Find(t.colorPack, t.colorIndex);
                if (!start) c.Fail(ContentKeys::Palette(), tw + ": no start inks for " + t.colorPack + " index " + std::to_string(t.colorIndex));
                else if (start->startCounterColors.empty() || start->startPaitingColors.empty())
                    c.Fail(ContentKeys::Palette(), tw + ": empty start inks for " + t.colorPack + " index " + std::to_string(t.colorIndex));
            }
        }
    }
    for (int s = 1; s <= 4; ++s)
        if (!skinTypes.count(s)) c.Fail(key, "no tattoo has the skin type " + std::to_string(s));
    if (!hasDouble) c.Fail(key, "no tattoo is a double tattoo");
    if (!hasTwoPart) c.Fail(key, "no tattoo has a two-part outline");
    if (!hasFree || !hasPaid) c.Fail(key, "the packs need free ones and bought ones");
    if (!cat->packs.empty() && cat->packs.front().unlockType != "standart_free") c.Fail(key, "the first pack is not free");
}

// Checks the inks and start colours against the names in ContentKeys. The palette is returned even
// when violations were found, so that Catalogue can still look up start inks; null means it could
// not be read at all.
std::shared_ptr<PaletteData> Palette(Check& c) {
    const std::string key = ContentKeys::Palette();
    auto f = c.File(key);
    if (!f) return nullptr;
    auto p = c.Read<PaletteData>(key, *f, "palette");
    if (!p) return nullptr;
    for (const auto& name : ContentKeys::ColorNames()) {
        int n = 0;
        // The comparison adds 1 for each match, so the test below catches an ink that is absent as
        // well as one listed twice.
        for (const auto& ink : p->colorItems) n += ink.colorName == name;
        if (n != 1) c.Fail(key, "lists the ink " + name + " " + std::to_string(n) + " times");
    }
    for (const auto& ink : p->colorItems)
        if (std::find(ContentKeys::ColorNames().begin(), ContentKeys::ColorNames().end(), ink.colorName) == ContentKeys::ColorNames().end())
            c.Fail(key, "lists the unknown ink " + ink.colorName);
    for (const auto& name : ContentKeys::PackNames()) {
        bool found = false;
        for (const auto& ps : p->packStartColors) found = found || ps.packNames == name;
        if (!found) c.Fail(key, "has no start colours for the colour pack " + name);
    }
    for (const auto& ps : p->packStartColors)
        for (const auto& it : ps.items)
            for (const auto* list : {&it.startCounterColors, &it.startPaitingColors})
                for (const auto& n : *list)
                    if (std::find(ContentKeys::ColorNames().begin(), ContentKeys::ColorNames().end(), n) == ContentKeys::ColorNames().end())
                        c.Fail(key, ps.packNames + " index " + std::to_string(it.colorIndex) + " names the unknown ink " + n);
    return p;
}

// A 16-bit PCM WAV file: its samples (first channel), or nothing when the file is not one.
std::optional<std::vector<int16_t>> ReadWav(const fs::path& f) {
    auto text = engine::Files::Read(f);
    if (!text || text->size() < 44 || text->compare(0, 4, "RIFF") != 0 || text->compare(8, 4, "WAVE") != 0) return std::nullopt;
    const std::string& s = *text;
    // Chunks begin after the 12-byte RIFF header. Each has a 4-byte name and a 4-byte length
    // before its content, so unknown chunks can be stepped over by their length.
    size_t pos = 12;
    int channels = 0, bits = 0;
    // Values are copied with memcpy because a chunk may start at an address not aligned for the
    // type. The bytes are taken in the machine's own order, which matches WAV's low-byte-first
    // order on little-endian platforms.
    auto u32 = [&](size_t i) { uint32_t v; std::memcpy(&v, s.data() + i, 4); return v; };
    auto u16 = [&](size_t i) { uint16_t v; std::memcpy(&v, s.data() + i, 2); return v; };
    while (pos + 8 <= s.size()) {
        const uint32_t len = u32(pos + 4);
        if (pos + 8 + len > s.size()) return std::nullopt;
        if (s.compare(pos, 4, "fmt ") == 0 && len >= 16) {
            if (u16(pos + 8) != 1) return std::nullopt;  // PCM only
            channels = u16(pos + 10);
            bits = u16(pos + 22);
        } else if (s.compare(pos, 4, "data") == 0) {
            // Channels and bits are still 0 if no format chunk came first, so sound data ahead of
            // its format is refused.
            if (channels < 1 || bits != 16 || len == 0) return std::nullopt;
            // The length is in bytes, two for each sample and channel. With 400 bytes and 2
            // channels this gives 100 samples, and the copy moves on 4 bytes at a time to stay on
            // the first channel.
            std::vector<int16_t> out(len / 2 / channels);
            for (size_t i = 0; i < out.size(); ++i) std::memcpy(&out[i], s.data() + pos + 8 + i * 2 * channels, 2);
            return out;
        }
        // Chunks are padded to an even length, and the padding byte is not part of the stated
        // length. A chunk of 5 bytes at offset 12 is followed by the next one at 26.
        pos += 8 + len + (len & 1);
    }
    return std::nullopt;
}

void Sounds(Check& c) {
    std::vector<std::string> keys;
    for (int i = 0; i < int(ContentKeys::ToolSounds().size()); ++i) keys.push_back(ContentKeys::ToolSound(i));
    for (int i = 0; i < int(ContentKeys::EffectSounds().size()); ++i) keys.push_back(ContentKeys::EffectSound(i));
    for (int i = 0; i < int(ContentKeys::EmotionSounds().size()); ++i) {
        keys.push_back(ContentKeys::EmotionSound(true, i));
        keys.push_back(ContentKeys::EmotionSound(false, i));
    }
    for (const auto& k : ContentKeys::InterfaceSounds()) keys.push_back(k);
    for (const auto& k : keys)
        if (auto f = c.File(k))
            if (!ReadWav(*f)) c.Fail(k, "is not a 16-bit PCM WAV file with sound in it");
    const std::string music = ContentKeys::Music();
    auto f = c.File(music);
    if (!f) return;
    auto s = ReadWav(*f);
    // The minimum length also ensures that the step list below is not empty and that a first and a
    // last sample exist.
    if (!s || s->size() < 1000) return c.Fail(music, "is not a 16-bit PCM WAV file with sound in it");
    // The loop must not click: the step from the last sample to the first is no larger than the
    // steps the music itself makes.
    std::vector<int> steps;
    for (size_t i = 1; i < s->size(); ++i) steps.push_back(std::abs(int((*s)[i]) - int((*s)[i - 1])));
    // Takes the step that about 99 in 100 do not exceed, so a few sharp hits in the music do not
    // raise the limit. For 1000 samples there are 999 steps and the one at sorted position 989 is
    // used; nth_element puts it in place without sorting the rest.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int typical = steps[steps.size() * 99 / 100];
    const int seam = std::abs(int(s->front()) - int(s->back()));
    // The floor of 64 keeps very quiet music from failing over a tiny step. A typical step of 20
    // allows a seam of 64, and one of 100 allows 200.
    if (seam > std::max(2 * typical, 64))
        c.Fail(music, "clicks at the loop point (a step of " + std::to_string(seam) + " against " + std::to_string(typical) + ")");
}

// Checks each language file for the required texts and for the same set of sids as the others.
// Pack titles are sids themselves and are added to the required ones; without a catalogue only the
// fixed list applies.
void Locales(Check& c, const std::shared_ptr<PackCatalogData>& catalog) {
    std::vector<std::string> required = ContentKeys::RequiredSids();
    if (catalog)
        for (const auto& p : catalog->packs) required.push_back(p.title);
    std::set<std::string> reference;
    std::string referenceKey;
    for (const auto& code : ContentKeys::Languages()) {
        const std::string key = "Resources/Locale_" + code + ".json";
        auto f = c.File(key);
        if (!f) continue;
        std::string error;
        auto j = JsonFields::ReadFile(*f, error);
        if (!j || !j->is_object() || !j->contains("langCode") || !(*j)["langCode"].is_string() || !j->contains("data") ||
            !(*j)["data"].is_array()) {
            c.Fail(key, "is not a language file ({\"langCode\", \"data\": [{\"sid\", \"localeString\"}]})");
            continue;
        }
        if ((*j)["langCode"] != code) c.Fail(key, "names the language " + (*j)["langCode"].get<std::string>());
        std::map<std::string, std::string> texts;
        for (const auto& e : (*j)["data"]) {
            if (!e.is_object() || !e.contains("sid") || !e["sid"].is_string() || !e.contains("localeString") ||
                !e["localeString"].is_string()) {
                c.Fail(key, "holds an entry without a sid and a text");
                continue;
            }
            // The first text for a sid is kept, and a repeat only causes a violation.
            if (!texts.emplace(e["sid"].get<std::string>(), e["localeString"].get<std::string>()).second)
                c.Fail(key, "lists " + e["sid"].get<std::string>() + " twice");
        }
        for (const auto& sid : required)
            if (!texts.count(sid)) c.Fail(key, "has no text for " + sid);
        // Four postfixes need exactly three commas. A file without this sid is not judged here.
        if (auto it = texts.find("SID_TIME_FORMAT"); it != texts.end() && std::count(it->second.begin(), it->second.end(), ',') != 3)
            c.Fail(key, "SID_TIME_FORMAT is not four postfixes separated by commas");
        std::set<std::string> sids;
        for (const auto& [k, v] : texts) sids.insert(k);
        // The first language file that can be read becomes the reference, whatever its own gaps.
        // Later files are compared with it in both directions, so a sid absent from the reference
        // shows up as extra in the others.
        if (referenceKey.empty()) {
            reference = sids;
            referenceKey = key;
        } else if (sids != reference) {
            for (const auto& s : reference)
                if (!sids.count(s)) c.Fail(key, "has no text for " + s + " (which " + referenceKey + " has)");
            for (const auto& s : sids)
                if (!reference.count(s)) c.Fail(key, "has " + s + ", which " + referenceKey + " lacks");
        }
    }
}

// The settings the game reads from config/: the ad network, the analytics services, the screens.
void Config(Check& c) {
    std::error_code ec;
    if (!fs::is_directory(c.root / ContentKeys::kConfig, ec))
        return c.Fail(ContentKeys::kConfig, "the settings folder is missing (ads, analytics and screens settings; build the content target)");
    for (const auto& key : ContentKeys::ConfigFiles()) {
        auto f = c.File(key);
        if (!f) continue;
        std::string error;
        auto j = JsonFields::ReadFile(*f, error);
        if (!j || !j->is_object()) {
            c.Fail(key, j ? "is not a JSON object" : error);
            continue;
        }
        // The one number among the settings: seconds between interstitials, at most a day.
        if (key == ContentKeys::ConfigFiles().front() && j->contains("CooldownBetweenInterstitials")) {
            ContentNumbers n;
            // A value refused by the reader arrives as an exception, while a number outside 0 to
            // 86400 is collected in n, so both ways have to be reported.
            try {
                n.Whole(*j, "CooldownBetweenInterstitials", 0, 24 * 60 * 60);
            } catch (const JsonFields::Bad& e) {
                c.Fail(key, e.what());
            }
            for (const auto& part : n.OutOfRange()) c.Fail(key, "holds " + part);
        }
    }
}

}  // namespace

std::vector<ContentViolation> ContentValidator::Run(const fs::path& contentDir, const Options& options) {
    Check c;
    c.root = contentDir;
    c.options = options;
    std::error_code ec;
    // Without the folder each later check would fail for the same reason, so this is the only
    // violation returned.
    if (!fs::is_directory(contentDir, ec)) {
        c.Fail(contentDir.string(), "the content folder does not exist (build the content target)");
        return c.out;
    }
    Visitors(c);
    std::shared_ptr<AreaCatalogData> areas;
    if (auto f = c.File(ContentKeys::AreaCatalog())) {
        areas = c.Read<AreaCatalogData>(ContentKeys::AreaCatalog(), *f, "area catalogue");
    }
    Cameras(c, areas.get());
    FigureMeshes(c);
    auto palette = Palette(c);
    Catalogue(c, palette.get());
    std::shared_ptr<PackCatalogData> catalog;
    // Loads the catalogue again without recording anything, because Catalogue has already reported
    // its problems. Locales gets it only for the pack titles and accepts null.
    if (auto f = engine::Files::ResolveInside(contentDir, ContentKeys::PackCatalog()); f && fs::exists(*f, ec))
        catalog = PackCatalogData::LoadFile(*f);
    Sounds(c);
    Locales(c, catalog);
    Config(c);
    return c.out;
}

// Registration has to come before Run, which only looks the templates up. The returned count is
// not needed: a template that was not registered is reported under its own key.
std::vector<ContentViolation> ContentValidator::RunForGame(const fs::path& contentDir) {
    ContentTemplates::Register(contentDir);
    Options o;
    o.checkTemplates = true;
    return Run(contentDir, o);
}

// Checks for each camera of one asset that it stands outside the figure, that its area fits the
// frame and that no other skin blocks the view. An area gets at most one violation, since a camera
// failing one test makes the following ones pointless. It works on its arguments alone and returns
// its own list, so it can be used without a full run.
std::vector<ContentViolation> ContentValidator::CheckFraming(const AreaCatalogData& areas, const CameraAreaData& asset, bool girl, bool finalPresentation,
                                                             const std::string& key) {
    std::vector<ContentViolation> out;
    // The arrays may differ in length, which Cameras reports, so only entries present in all four
    // are looked at.
    const size_t n = std::min({asset._cameraPositions.size(), asset._tiltValues.size(), asset._panValues.size(), asset.areas.size()});
    for (size_t i = 0; i < n; ++i) {
        const int number = asset.areas[i];
        const auto* area = areas.Find(girl, number);
        const std::string which = "area " + std::to_string(number);
        if (!area) continue;  // named by the area checks
        const engine::Vector3 c = asset._cameraPositions[i];
        const float tilt = asset._tiltValues[i], pan = asset._panValues[i];
        const float turn = finalPresentation ? figure::FinalPoseTurn(girl, number) : 0.0f;
        const figure::AreaFrame f = figure::FrameArea(girl, {area->at.x, area->at.y, area->at.z});
        const figure::V3 cam{c.x, c.y, c.z};
        // The final pose turns the figure, but the skin shape is held unturned. Turning the camera
        // back by the same angle gives the same relative position. A negative distance means the
        // point lies inside the skin.
        if (figure::SkinDistance(girl, figure::Turn(cam, -turn)) < 0) {
            out.push_back({key, which + " (" + area->name + "): the camera stands inside the figure"});
            continue;
        }
        // The centre and the corners, where the visitor holds them (browsing: the idle pose; the
        // photo: turned in the area's pose), must show inside the frame drawn over the view, as seen
        // through the lens of that moment (the photo's recomposition zooms in).
        const float zoom = std::tan(figure::kSelectionFieldOfView * 0.5f * 3.14159265f / 180.0f) /
                           std::tan(figure::kSelectionFieldOfView * (finalPresentation ? CameraAreaData::kFinalZoomScale : 1.0f) * 0.5f * 3.14159265f / 180.0f);
        // Turns a centre given as a share of the view, 0 to 1, into screen coordinates from -1 to
        // 1: 0.5 becomes 0 and 0.75 becomes 0.5. In those coordinates a frame covering 0.6 of the
        // view reaches 0.6 either side of its centre, so the shares can be used directly as
        // limits.
        const float frameY = 2 * CameraAreaData::kFrameCentreY - 1;
        // The body parts around the patch's centre are passed to the search for each corner, so
        // that a corner is not placed on another part that happens to be nearer.
        const unsigned parts = figure::SkinPartsAt(girl, f.centre, figure::kPatchPartReach);
        bool inside = true;
        for (int k = 0; k < 5; ++k) {
            // Round 0 is the centre and the two low bits of k choose the corner: 1 is (+,-), 2 is
            // (-,+), 3 is (+,+) and 4, with both bits clear, is (-,-).
            const float du = k == 0 ? 0.0f : ((k & 1) ? 0.5f : -0.5f), dv = k == 0 ? 0.0f : ((k & 2) ? 0.5f : -0.5f);
            const figure::V3 skin = k == 0 ? f.centre : figure::NearestSkin(girl, f.centre + f.u * (du * area->size.x) + f.v * (dv * area->size.y), parts);
            const figure::V3 p = finalPresentation ? figure::Turn(skin, turn) : CameraAreaData::BrowsePose(girl, skin);
            // An empty result means the point has no place on the screen, and it counts as outside
            // the frame.
            auto s = figure::ProjectToScreen(cam, tilt, pan, p);
            if (!s || std::abs((*s)[0] * zoom) > CameraAreaData::kFrameWidthShare ||
                std::abs((*s)[1] * zoom - frameY) > CameraAreaData::kFrameHeightShare)
                inside = false;
        }
        if (!inside) {
            out.push_back({key, which + " (" + area->name + ") is not inside the frame of its camera"});
            continue;
        }
        // Walk from the camera towards the centre and towards the skin under each corner, in the
        // figure's own (unturned) space: an area whose centre or three corners lie behind skin is not shown.
        const figure::V3 from = figure::Turn(cam, -turn);
        // The photo is taken in the final pose, with the head turned back towards the camera.
        const float headTurn = finalPresentation ? figure::FinalPoseHeadTurn(girl, number) : 0.0f;
        // Casts slightly past the target so that the target's own skin can be hit. Only a hit more
        // than 0.03 short of it counts as cover: at a distance of 2.0, a hit at 1.98 is the area
        // itself and one at 1.90 is something in front. No hit at all means the view is free.
        auto hidden = [&](figure::V3 to) {
            const float dist = figure::Length(to - from);
            auto hit = figure::CastToPosedSkin(girl, from, figure::Normalized(to - from), dist + 0.05f, headTurn);
            return hit && figure::Length(*hit - from) < dist - 0.03f;
        };
        int hiddenCorners = 0;
        // FrameArea brings each corner, which lies on the flat patch, onto the skin before the
        // cast. Up to two hidden corners are accepted, as a patch on a rounded limb may curve out
        // of sight at one side.
        for (float du : {-0.5f, 0.5f})
            for (float dv : {-0.5f, 0.5f})
                hiddenCorners += hidden(figure::FrameArea(girl, f.centre + f.u * (du * area->size.x) + f.v * (dv * area->size.y)).centre);
        if (hidden(f.centre) || hiddenCorners > 2)
            out.push_back({key, which + " (" + area->name + ") is hidden from its camera behind the figure"});
    }
    return out;
}
