/*
 * Turns a design's JSON source into checked geometry, then into PNG pictures and a design.json.
 * Loading flattens each contour to a polyline, and trigger positions are arc lengths on it, in
 * design units, until writing divides them by the line's length. Contours are read before layers
 * and outline parts, because both refer to contours by index. Failed checks made here end in
 * JsonSource::Fail, which throws with the line of the value. Writing relies on those checks and
 * tests neither indices nor lengths again.
 */
#include "Design.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "Canvas.h"
#include "Checks.h"
#include "Vocabulary.h"

namespace {

using Json = JsonSource::Json;

double Round2(double v) { return std::round(v * 100.0) / 100.0; }
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

std::vector<SubPath> ParseD(const JsonSource& src, const std::string& ptr, const Json& v) {
    if (!v.is_string()) src.Fail(ptr, "expected SVG path data (a string)");
    try {
        return SvgPath::Parse(v.get<std::string>());
    } catch (const std::invalid_argument& e) {
        src.Fail(ptr, std::string("bad SVG path data: ") + e.what());
    }
}

double Num(const JsonSource& src, const Json& obj, const std::string& ptr, const char* key, double def, double lo,
           double hi) {
    if (!obj.contains(key)) return def;
    const Json& v = obj[key];
    if (!v.is_number()) src.Fail(ptr + "/" + key, std::string("\"") + key + "\" must be a number");
    double d = v.get<double>();
    if (d < lo || d > hi)
        src.Fail(ptr + "/" + key, std::string("\"") + key + "\" = " + std::to_string(d) + " is outside " +
                                      std::to_string(lo) + " .. " + std::to_string(hi));
    return d;
}

// Reports a misspelt key, which would otherwise fall back to a default unnoticed. It also proves
// that the value is an object, so callers can look up keys in it afterwards.
void CheckKeys(const JsonSource& src, const Json& obj, const std::string& ptr, std::initializer_list<const char*> keys) {
    if (!obj.is_object()) src.Fail(ptr, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : keys) ok = ok || it.key() == k;
        if (!ok) src.Fail(ptr + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
}

// Starts inside out, so the first point added sets all four sides. Its corners mean something only
// once a point has been added.
struct Box {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    void Add(Pt p) { x0 = std::min(x0, p.x); y0 = std::min(y0, p.y); x1 = std::max(x1, p.x); y1 = std::max(y1, p.y); }
};

// Measures the flattened curve and not its control points, which may lie outside the curve and
// make a region look too large.
Box BoundsOf(const std::vector<SubPath>& region) {
    Box b;
    for (const auto& sp : region) {
        Polyline pl = Polyline::Flatten(sp);
        for (Pt p : pl.points) b.Add(p);
    }
    return b;
}

// Gives the change of direction as 0 to 180 degrees; atan2 needs no unit tangents. From (1, 0) to
// (0, 1) the cross product is 1 and the dot product 0, so the turn is 90 degrees. The optional
// cross carries the side in its sign, which the angle itself drops.
double TurnDegrees(const Segment& in, const Segment& out, double* cross) {
    Pt a = in.TangentEnd(), b = out.TangentStart();
    double c = a.x * b.y - a.y * b.x;
    double d = a.x * b.x + a.y * b.y;
    if (cross) *cross = c;
    return std::atan2(std::fabs(c), d) * 180.0 / M_PI;
}

}  // namespace

Design Design::Load(const std::filesystem::path& source) {
    JsonSource src = JsonSource::Load(source);
    const Json& r = src.root();
    CheckKeys(src, r, "", {"title", "size", "worldSize", "lineWidth", "double", "paths", "layers", "outlineParts", "comment"});
    Design d;
    d.id = source.stem().string();
    // The id becomes a directory name and part of the content keys in Write. The cast matters
    // because std::isalnum has no defined result for an ordinary negative char.
    for (char c : d.id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            src.Fail("", "the file name must be letters, digits and '_' (it is the design's id)");
    if (!r.contains("title") || !r["title"].is_string()) src.Fail("", "missing \"title\" (a string)");
    d.title = r["title"].get<std::string>();
    // Without "size" the design keeps the class default of 512 by 512. A width written as 512.0 is
    // refused, because the reader stores it as a double.
    if (r.contains("size")) {
        const Json& s = r["size"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer())
            src.Fail("/size", "\"size\" must be [width, height] in whole design units");
        d.width = checks::Whole(src, s[0], "/size", "\"size\" width", 64, 2048);
        d.height = checks::Whole(src, s[1], "/size", "\"size\" height", 64, 2048);
    }
    d.worldSize = Num(src, r, "", "worldSize", 0.16, 0.02, 1.0);
    d.lineWidth = Num(src, r, "", "lineWidth", 9, 2, 40);
    if (r.contains("double")) {
        if (!r["double"].is_boolean()) src.Fail("/double", "\"double\" must be true or false");
        d.isDouble = r["double"].get<bool>();
    }

    // Contour paths, in drawing order.
    if (!r.contains("paths") || !r["paths"].is_array()) src.Fail("", "missing \"paths\" (an array of contour paths)");
    const Json& paths = r["paths"];
    if (paths.size() < 2 || paths.size() > 5)
        src.Fail("/paths", "a design has 2 to 5 contour paths, this one has " + std::to_string(paths.size()));
    const double minGap = 0.035 * d.width;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string pp = "/paths/" + std::to_string(i);
        const Json& pj = paths[i];
        CheckKeys(src, pj, pp, {"d", "triggers", "comment"});
        if (!pj.contains("d")) src.Fail(pp, "a contour path needs \"d\" (SVG path data)");
        auto subs = ParseD(src, pp + "/d", pj["d"]);
        if (subs.size() != 1)
            src.Fail(pp + "/d", "a contour path is one continuous line: it has " + std::to_string(subs.size()) +
                                    " move (M) commands");
        Contour c;
        c.sub = subs[0];
        // Lengths, trigger positions and drawing all use this one polyline, so they agree with
        // each other.
        c.line = Polyline::Flatten(c.sub);
        const double len = c.line.Length();
        // At a width of 512 the shortest allowed line is 51.2 units. The limit also keeps the
        // length above zero, which Write needs when it divides by it, and ensures the two points
        // read next.
        if (len < 0.1 * d.width) src.Fail(pp + "/d", "the path is too short to trace (" + std::to_string(len) + " units)");
        Pt p0 = c.line.points[0], p1 = c.line.points[1];
        if (std::hypot(p1.x - p0.x, p1.y - p0.y) < 1e-6) src.Fail(pp + "/d", "the path's first two points coincide");
        for (Pt p : c.line.points)
            if (p.x < 0 || p.y < 0 || p.x > d.width || p.y > d.height)
                src.Fail(pp + "/d", "the path leaves the design's bounds at (" + std::to_string(p.x) + ", " +
                                        std::to_string(p.y) + ")");
        const size_t nseg = c.sub.segments.size();
        // Node k is the join between segments k and k + 1, so the last segment has none. A turn of
        // exactly 55 degrees already counts as sharp.
        std::set<int> sharp;
        for (size_t k = 0; k + 1 < nseg; ++k)
            if (TurnDegrees(c.sub.segments[k], c.sub.segments[k + 1], nullptr) >= kSharpTurnDegrees) sharp.insert(int(k));

        bool hasTransition = false;
        std::set<int> turned;
        // Named and const so that both arms of the conditional below are lvalues of one type: tj
        // then refers to the source value without a copy.
        const Json empty = Json::array();
        const Json& tj = pj.contains("triggers") ? pj["triggers"] : empty;
        if (!tj.is_array()) src.Fail(pp + "/triggers", "\"triggers\" must be an array");
        for (size_t t = 0; t < tj.size(); ++t) {
            const std::string tp = pp + "/triggers/" + std::to_string(t);
            const Json& o = tj[t];
            CheckKeys(src, o, tp, {"op", "node", "t", "width", "comment"});
            if (!o.contains("op") || !o["op"].is_string()) src.Fail(tp, "a trigger needs \"op\": turn, transition or radius");
            std::string op = o["op"].get<std::string>();
            Trigger tr;
            if (op == "turn") {
                if (!o.contains("node") || !o["node"].is_number_integer())
                    src.Fail(tp, "a turn trigger needs \"node\": the index of the segment whose end turns");
                // Tested before the range check below, whose upper limit would be -1 for a single
                // segment.
                if (nseg < 2) src.Fail(tp + "/node", "the path has no two segments to turn between");
                int k = checks::Whole(src, o["node"], tp + "/node", "\"node\"", 0, int(nseg) - 2);
                double cross = 0;
                double deg = TurnDegrees(c.sub.segments[k], c.sub.segments[k + 1], &cross);
                if (deg < kSharpTurnDegrees)
                    src.Fail(tp + "/node", "node " + std::to_string(k) + " turns by only " + std::to_string(int(deg)) +
                                               " degrees; a turn trigger belongs where the line turns sharply");
                if (!turned.insert(k).second) src.Fail(tp + "/node", "two turn triggers at node " + std::to_string(k));
                // segmentEnds gives the index of the polyline point where segment k ends, and
                // cumulative the arc length up to it. The trigger sits 3 percent of the design
                // width ahead of the corner: at width 512 a corner at 200 gives 200 - 15.36 =
                // 184.64. A corner nearer the start than that gives 0.
                double sNode = c.line.cumulative[c.line.segmentEnds[k]];
                tr.s = std::max(0.0, sNode - 0.03 * d.width);
                tr.op = cross > 0 ? "right" : "left";  // design y grows downward, as on screen
                tr.node = k;
            } else if (op == "transition") {
                if (i + 1 == paths.size())
                    src.Fail(tp, "the last path has no transition trigger: the contour ends with it");
                if (hasTransition) src.Fail(tp, "a path has one transition trigger, at its end");
                hasTransition = true;
                tr.op = op;
                // Just before the end, by one percent of the line but at least one unit: a line of
                // 400 gives 396, one of 60 gives 59.
                tr.s = len - std::max(1.0, 0.01 * len);
            } else if (op == "radius") {
                tr.op = op;
                tr.width = Num(src, o, tp, "width", 0, 2, 40);
                if (!o.contains("width")) src.Fail(tp, "a radius trigger needs \"width\" (the new line width)");
                // "node" wins when "t" is given too. Unlike a turn, a width change may name the
                // last segment, since it needs no following one.
                if (o.contains("node")) {
                    int k = checks::Whole(src, o["node"], tp + "/node", "\"node\"", 0, int(nseg) - 1);
                    tr.s = c.line.cumulative[c.line.segmentEnds[k]];
                    tr.node = k;
                } else if (o.contains("t")) {
                    tr.s = Num(src, o, tp, "t", 0, 0, 1) * len;
                } else {
                    src.Fail(tp, "a radius trigger needs \"t\" (0..1 along the path) or \"node\"");
                }
            } else {
                src.Fail(tp + "/op", "unknown trigger \"" + op + "\" (turn, transition or radius)");
            }
            c.triggers.push_back(tr);
        }
        // Turns below the limit were refused above, so after this loop the turn triggers and the
        // sharp nodes match one to one.
        for (int k : sharp)
            if (!turned.count(k)) {
                const Pt at = c.sub.segments[k].p3;
                src.Fail(pp + "/d", "the line turns by " +
                                        std::to_string(int(TurnDegrees(c.sub.segments[k], c.sub.segments[k + 1], nullptr))) +
                                        " degrees at node " + std::to_string(k) + " (" + std::to_string(int(at.x)) + ", " +
                                        std::to_string(int(at.y)) + ") but has no turn trigger there");
            }
        if (i + 1 < paths.size() && !hasTransition)
            src.Fail(pp + "/triggers", "every path but the last ends with a transition trigger; this one has none");
        // WidthAt and the gap check below rely on this order. The stable sort leaves triggers at
        // the same position in source order, so of two width changes there the later one takes
        // effect.
        std::stable_sort(c.triggers.begin(), c.triggers.end(), [](const Trigger& a, const Trigger& b) { return a.s < b.s; });
        // A swipe window must close before the next one opens: windows are spaced along the line.
        const Trigger* prev = nullptr;
        // Width changes are passed over and may lie close to a turn. At a design width of 512 the
        // gap is 17.92 units: a turn at 100 and a transition at 115 fail, while 118 passes.
        for (const auto& tr : c.triggers) {
            if (tr.op == "radius") continue;
            if (prev && tr.s - prev->s < minGap)
                src.Fail(pp + "/triggers", "the " + prev->op + " trigger at " + std::to_string(int(prev->s)) + " and the " +
                                               tr.op + " trigger at " + std::to_string(int(tr.s)) +
                                               " are closer than " + std::to_string(int(minGap)) + " units along the line");
            prev = &tr;
        }
        d.contours.push_back(std::move(c));
    }

    // Colour layers.
    if (!r.contains("layers") || !r["layers"].is_array()) src.Fail("", "missing \"layers\" (an array of colour layers)");
    const Json& layers = r["layers"];
    if (layers.empty() || layers.size() > 4)
        src.Fail("/layers", "a design has 1 to 4 colour layers, this one has " + std::to_string(layers.size()));
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string lp = "/layers/" + std::to_string(i);
        const Json& lj = layers[i];
        CheckKeys(src, lj, lp, {"region", "fromPaths", "parts", "share", "ink", "start", "comment"});
        Layer L;
        // Builds one region from "region", "fromPaths" or both together. The sub-paths are later
        // filled even-odd as one shape, so a contour added inside the given region cuts a hole in
        // it.
        auto regionOf = [&](const Json& o, const std::string& p) {
            std::vector<SubPath> reg;
            if (o.contains("region")) reg = ParseD(src, p + "/region", o["region"]);
            if (o.contains("fromPaths")) {
                const Json& fp = o["fromPaths"];
                if (!fp.is_array() || fp.empty()) src.Fail(p + "/fromPaths", "\"fromPaths\" lists contour path indices");
                for (size_t k = 0; k < fp.size(); ++k) {
                    const int path = checks::Whole(src, fp[k], p + "/fromPaths/" + std::to_string(k), "a contour path index", 0,
                                                   int(d.contours.size()) - 1);
                    // A copy is closed for filling, while the contour itself stays as it was
                    // drawn.
                    SubPath sp = d.contours[size_t(path)].sub;
                    sp.closed = true;
                    reg.push_back(sp);
                }
            }
            if (reg.empty()) src.Fail(p, "a layer region needs \"region\" (closed SVG path data) or \"fromPaths\"");
            Box b = BoundsOf(reg);
            if (b.x0 < 0 || b.y0 < 0 || b.x1 > d.width || b.y1 > d.height)
                src.Fail(p, "the layer region leaves the design's bounds");
            return reg;
        };
        if (lj.contains("parts")) {
            const Json& pj = lj["parts"];
            if (!pj.is_array() || pj.size() != 2) src.Fail(lp + "/parts", "\"parts\" holds the two parts of a double tattoo's layer");
            for (size_t k = 0; k < 2; ++k) {
                CheckKeys(src, pj[k], lp + "/parts/" + std::to_string(k), {"region", "fromPaths", "comment"});
                L.parts.push_back(regionOf(pj[k], lp + "/parts/" + std::to_string(k)));
            }
        } else {
            L.parts.push_back(regionOf(lj, lp));
        }
        // There are one or two regions by now, so this comparison alone ties two parts to a double
        // design and one to a single design.
        if (d.isDouble != (L.parts.size() == 2))
            src.Fail(lp, d.isDouble ? "a double tattoo's layer has two \"parts\"" : "only a double tattoo's layer has \"parts\"");
        L.share = Num(src, lj, lp, "share", 0.8, 0.3, 1.0);
        if (!lj.contains("ink") || !lj["ink"].is_string()) src.Fail(lp, "a layer needs \"ink\" (its suggested ink)");
        L.ink = lj["ink"].get<std::string>();
        if (Vocabulary::IndexOf(Vocabulary::ColorNames(), L.ink) < 0) src.Fail(lp + "/ink", "unknown ink \"" + L.ink + "\"");
        if (lj.contains("start")) {
            const Json& s = lj["start"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
                src.Fail(lp + "/start", "\"start\" is [x, y] in design units");
            L.start = Pt{s[0].get<double>(), s[1].get<double>()};
            if (L.start->x < 0 || L.start->y < 0 || L.start->x > d.width || L.start->y > d.height)
                src.Fail(lp + "/start", "the start position is outside the design");
        }
        d.layers.push_back(std::move(L));
    }

    // The two parts must split the contours exactly. seen spans both, so it refuses a repeated
    // index, and its final size shows a missing one: with three paths, [0, 2] and [1] pass, while
    // [0] and [1] leave a size of 2 and fail.
    if (r.contains("outlineParts")) {
        const Json& op = r["outlineParts"];
        if (!op.is_array() || op.size() != 2) src.Fail("/outlineParts", "\"outlineParts\" splits the paths into two outline parts");
        std::set<int> seen;
        for (size_t k = 0; k < 2; ++k) {
            std::vector<int> part;
            if (!op[k].is_array() || op[k].empty()) src.Fail("/outlineParts/" + std::to_string(k), "a part lists path indices");
            for (const auto& v : op[k]) {
                const int path = checks::Whole(src, v, "/outlineParts/" + std::to_string(k), "a contour path index", 0, int(d.contours.size()) - 1);
                if (!seen.insert(path).second) src.Fail("/outlineParts", "a path is in both outline parts");
                part.push_back(path);
            }
            d.outlineParts.push_back(part);
        }
        if (seen.size() != d.contours.size()) src.Fail("/outlineParts", "every contour path belongs to one outline part");
    }
    return d;
}

// Walks the triggers in order of position and keeps the last width change at or before s. With a
// line width of 9 and a change to 14 at 100, s = 99 gives 9 and s = 100 gives 14. Counting the
// change's own position matters to StrokeContour, which asks at the very start of a piece.
double Design::WidthAt(const Contour& c, double s) const {
    double w = lineWidth;
    for (const auto& t : c.triggers)
        if (t.op == "radius" && t.s <= s) w = t.width;
    return w;
}

namespace {

// Strokes a contour with its line width changing at the radius triggers.
void StrokeContour(Canvas& cv, const Design& d, const Design::Contour& c, double scale) {
    cairo_t* cr = cv.cr();
    // Pieces of different width meet at a cut, and round caps overlap there and cover the joint.
    // Colour and dash are left to the caller, who sets them on the canvas first.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Cairo strokes a path with one width, so the line is cut at each width change. A change at 0
    // needs no cut, because WidthAt already finds it for the first piece.
    std::vector<double> cuts{0};
    for (const auto& t : c.triggers)
        if (t.op == "radius" && t.s > 0 && t.s < c.line.Length()) cuts.push_back(t.s);
    cuts.push_back(c.line.Length());
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        double a = cuts[k], b = cuts[k + 1];
        if (b - a < 1e-6) continue;
        // The ends of a piece are interpolated, and the polyline's own points are taken from
        // strictly between them. With points at 0, 50, 120 and 200 and a cut at 100, the pieces
        // are 0, 50, 100 and 100, 120, 200.
        std::vector<Pt> pts{c.line.PointAt(a)};
        for (size_t i = 0; i < c.line.points.size(); ++i)
            if (c.line.cumulative[i] > a && c.line.cumulative[i] < b) pts.push_back(c.line.points[i]);
        pts.push_back(c.line.PointAt(b));
        cv.AddPolyline(pts, false);
        cairo_set_line_width(cr, d.WidthAt(c, a) * scale);
        cairo_stroke(cr);
    }
}

// Each region is filled on its own, so overlapping parts add up. Within one region the even-odd
// rule applies: a circle inside another leaves a ring. cairo_fill clears the path, so the next
// region starts fresh.
Rgba MaskOf(const Design& d, const std::vector<std::vector<SubPath>>& regions) {
    Canvas cv(d.width, d.height);
    cairo_set_fill_rule(cv.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& reg : regions) {
        cv.AddPath(reg);
        cv.SetColor({1, 1, 1, 1});
        cairo_fill(cv.cr());
    }
    return cv.Image();
}

// The union of masks, by alpha (an empty image takes the first mask as it is).
void AddCover(Rgba& cover, const Rgba& mask) {
    if (cover.px.empty()) {
        cover = mask;
        return;
    }
    // Alpha is the fourth byte of each pixel. The larger value cannot overflow the byte as a sum
    // could: 200 and 100 give 200.
    for (size_t q = 3; q < cover.px.size() && q < mask.px.size(); q += 4)
        cover.px[q] = std::max(cover.px[q], mask.px[q]);
}

// Takes the covered pixels out of a mask, by alpha.
void CarveOut(Rgba& mask, const Rgba& cover) {
    // This is also the way out for the last layer, whose cover is an empty image: its mask stays
    // whole.
    if (cover.px.size() != mask.px.size()) return;
    // Scales alpha by what the cover leaves free, and the 127 rounds to the nearest value. Alpha
    // 100 under cover 100 is 15500 / 255 = 60.8 and becomes 61. Full cover gives 0.
    for (size_t q = 3; q < mask.px.size(); q += 4)
        mask.px[q] = static_cast<uint8_t>((mask.px[q] * (255 - cover.px[q]) + 127) / 255);
}

Rgba DottedSketch(const Design& d, const std::vector<SubPath>& region) {
    Canvas cv(d.width, d.height);
    cairo_t* cr = cv.cr();
    cv.AddPath(region);
    // Dashes of nearly no length turn into dots through the round caps. At a line width of 9 the
    // dots are about 6.3 units across and 10.9 units apart, centre to centre.
    double dash[] = {0.1, d.lineWidth * 1.2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, d.lineWidth * 0.7);
    cv.SetColor({1, 1, 1, 1});
    cairo_stroke(cr);
    return cv.Image();
}

Json Key(const std::string& dirKey, const std::string& file) { return dirKey + file; }

}  // namespace

void Design::Write(const std::filesystem::path& contentDir) const {
    const std::string dirKey = ContentRoots::Designs() + id + "/";
    const std::filesystem::path dir = contentDir / dirKey;
    std::filesystem::create_directories(dir);
    const Rgb ink = Rgb::Hex("#1b1820");
    const Rgb transfer = Rgb::Hex("#4b3a8f");

    Json out = Json::object();
    out["id"] = id;
    out["title"] = title;
    out["size"] = {width, height};
    out["worldSize"] = worldSize;
    out["lineWidth"] = lineWidth;
    out["double"] = isDouble;

    // Outline: what the machine traces, in one or two pictures.
    std::vector<std::vector<int>> groups = outlineParts;
    // Without a split, one group holds all contours and gives outline.png. A split gives
    // outline_1.png and outline_2.png.
    if (groups.empty()) {
        groups.push_back({});
        for (size_t i = 0; i < contours.size(); ++i) groups[0].push_back(int(i));
    }
    Json outlineKeys = Json::array();
    for (size_t g = 0; g < groups.size(); ++g) {
        Canvas cv(width, height);
        cv.SetColor(ink);
        for (int i : groups[g]) StrokeContour(cv, *this, contours[i], 1.0);
        std::string name = groups.size() == 1 ? "outline.png" : "outline_" + std::to_string(g + 1) + ".png";
        PngWriter::Write(dir / name, cv.Image());
        outlineKeys.push_back(Key(dirKey, name));
    }
    out["outline"] = outlineKeys;
    Json partsJson = Json::array();
    // Taken from outlineParts and not from groups, so an unsplit outline is written as an empty
    // array.
    for (const auto& g : outlineParts) partsJson.push_back(g);
    out["outlineParts"] = partsJson;

    // Sketch: the drawing as dashed guide lines.
    {
        Canvas cv(width, height);
        cairo_t* cr = cv.cr();
        // StrokeContour leaves the dash alone, so one setting serves all contours. At a line width
        // of 9 the gap is 9.9, but round caps on strokes 4.95 wide take half that width from each
        // end, so 4.95 remains visible.
        double dash[] = {lineWidth * 1.6, lineWidth * 1.1};
        cairo_set_dash(cr, dash, 2, 0);
        cv.SetColor(transfer);
        for (const auto& c : contours) StrokeContour(cv, *this, c, 0.55);
        PngWriter::Write(dir / "sketch.png", cv.Image());
        out["sketch"] = Key(dirKey, "sketch.png");
    }
    // Stencil: the transfer paper laid on the skin, with the lines in transfer ink.
    {
        Canvas cv(width, height);
        cairo_t* cr = cv.cr();
        double m = width * 0.03, rad = width * 0.06;
        double w = width - 2 * m, h = height - 2 * m;
        // cairo_arc joins each corner to the one before with a straight line, so four arcs and a
        // closing line make the rounded sheet. At a width of 512 the margin is 15.36 and the
        // corner radius 30.72. The sheet is filled first so that the lines lie on top.
        cairo_new_sub_path(cr);
        cairo_arc(cr, m + w - rad, m + rad, rad, -M_PI / 2, 0);
        cairo_arc(cr, m + w - rad, m + h - rad, rad, 0, M_PI / 2);
        cairo_arc(cr, m + rad, m + h - rad, rad, M_PI / 2, M_PI);
        cairo_arc(cr, m + rad, m + rad, rad, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cv.SetColor(Rgb{0.96, 0.95, 0.92, 0.82});
        cairo_fill(cr);
        cv.SetColor(transfer);
        for (const auto& c : contours) StrokeContour(cv, *this, c, 0.8);
        PngWriter::Write(dir / "stencil.png", cv.Image());
        out["stencil"] = Key(dirKey, "stencil.png");
    }

    // Contour paths with their triggers, as positions along the line (0..1).
    Json pathsJson = Json::array();
    for (const auto& c : contours) {
        Json p = Json::object();
        Json pts = Json::array();
        for (Pt q : c.line.points) pts.push_back({Round2(q.x), Round2(q.y)});
        p["points"] = pts;
        p["length"] = Round2(c.line.Length());
        p["closed"] = c.sub.closed;
        Json trs = Json::array();
        for (const auto& t : c.triggers) {
            Json tj = Json::object();
            // The exact position and length are used, not the rounded ones: 184.64 on a line of
            // 800 gives 0.2308.
            tj["t"] = Round4(t.s / c.line.Length());
            tj["op"] = t.op;
            if (t.op == "radius") tj["width"] = t.width;
            if (t.node >= 0) tj["node"] = t.node;
            trs.push_back(tj);
        }
        p["triggers"] = trs;
        pathsJson.push_back(p);
    }
    out["paths"] = pathsJson;

    // Colour layers: the mask of each (and of each part of a double tattoo), its dotted sketch,
    // completion share and the painting machine's start.
    // A later layer is painted over an earlier one's region (a highlight inside a filled shape),
    // so each layer's mask leaves out what the later layers cover: otherwise the later layer's
    // share would count as painted already and it would close before its ink touched the skin.
    std::vector<Rgba> laterCover(layers.size());
    // Runs from the last layer back, so each cover is the next one's plus one mask. With three
    // layers, the last cover stays empty, the middle one holds layer 3, and the first holds layers
    // 2 and 3. The masks added are whole, before carving.
    for (size_t i = layers.size(); i-- > 0;) {
        if (i + 1 < layers.size()) {
            laterCover[i] = laterCover[i + 1];
            AddCover(laterCover[i], MaskOf(*this, layers[i + 1].parts));
        }
    }
    Json layersJson = Json::array();
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& L = layers[i];
        const std::string base = "layer_" + std::to_string(i + 1);
        Rgba mask = MaskOf(*this, L.parts);
        CarveOut(mask, laterCover[i]);
        PngWriter::Write(dir / (base + ".png"), mask);
        // Counts pixels more than half covered, after carving, so area, bounds and centre describe
        // what this layer has left. Half a unit is added to reach the pixel's middle: a lone pixel
        // at (10, 20) has its centre at (10.5, 20.5).
        long count = 0;
        double sx = 0, sy = 0;
        Box b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (mask.at(x, y)[3] > 127) {
                    ++count; sx += x + 0.5; sy += y + 0.5;
                    b.Add({double(x), double(y)});
                }
        Json lj = Json::object();
        lj["mask"] = Key(dirKey, base + ".png");
        lj["share"] = L.share;
        lj["ink"] = L.ink;
        lj["area"] = count;
        // The box holds pixel indices, so one is added for the far edge: the lone pixel at (10,
        // 20) gives 10, 20, 11, 21. With no pixels the box is still inside out, hence the zeros.
        if (count > 0) lj["bounds"] = {b.x0, b.y0, b.x1 + 1, b.y1 + 1};
        else lj["bounds"] = {0, 0, 0, 0};
        // A start given in the source comes first, then the centre of mass, then the middle of the
        // design for an empty mask. The centre of mass of a ring or crescent can fall outside the
        // shape.
        Pt start = L.start ? *L.start : (count > 0 ? Pt{sx / count, sy / count} : Pt{width / 2.0, height / 2.0});
        lj["start"] = {Round2(start.x), Round2(start.y)};
        Json parts = Json::array();
        Json sketches = Json::array();
        for (size_t k = 0; k < L.parts.size(); ++k) {
            std::string sk = base + "_sketch" + (k ? "_" + std::to_string(k + 1) : std::string()) + ".png";
            // Drawn from the whole region, without carving, so the dots also run where a later
            // layer covers this one.
            PngWriter::Write(dir / sk, DottedSketch(*this, L.parts[k]));
            sketches.push_back(Key(dirKey, sk));
            // A layer of one region leaves "parts" empty, as its own mask already covers it. Parts
            // use the same cover and threshold as the layer, though pixels shared by both parts
            // count in each.
            if (L.parts.size() > 1) {
                std::string pk = base + "_part_" + std::to_string(k + 1) + ".png";
                Rgba pm = MaskOf(*this, {L.parts[k]});
                CarveOut(pm, laterCover[i]);
                PngWriter::Write(dir / pk, pm);
                long pc = 0;
                for (size_t q = 3; q < pm.px.size(); q += 4) pc += pm.px[q] > 127;
                parts.push_back({{"mask", Key(dirKey, pk)}, {"area", pc}});
            }
        }
        lj["sketches"] = sketches;
        lj["parts"] = parts;
        layersJson.push_back(lj);
    }
    out["layers"] = layersJson;

    std::ofstream f(dir / "design.json", std::ios::binary | std::ios::trunc);
    f << out.dump(1) << "\n";
    // A stream keeps its failed state, so this also catches a file that could not be opened.
    if (!f) throw std::runtime_error("cannot write " + (dir / "design.json").string());
}
