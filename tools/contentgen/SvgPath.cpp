/*
 * Reads SVG path text into segments with absolute coordinates and flattens them into points that
 * can be looked up by arc length. SvgPath::Parse takes numbers from a Lexer whose position it also
 * moves, and carries the current point, the subpath's start and the last control point from
 * command to command. Each subpath it returns has at least one segment, which Polyline::Flatten
 * relies on when it reads the first. Flatten fills the arc lengths that PointAt then searches.
 */
#include "SvgPath.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

// The result is a direction, not scaled to length one. A control point lying on p0 gives no
// direction, so the next point along is tried; if all four coincide the result is practically
// zero.
Pt Segment::TangentStart() const {
    if (kind == Kind::Line) return p3 - p0;
    Pt d = p1 - p0;
    if (std::hypot(d.x, d.y) < 1e-9) d = p2 - p0;
    if (std::hypot(d.x, d.y) < 1e-9) d = p3 - p0;
    return d;
}

// Works back from p3 in the same way, trying p2, then p1, then p0.
Pt Segment::TangentEnd() const {
    if (kind == Kind::Line) return p3 - p0;
    Pt d = p3 - p2;
    if (std::hypot(d.x, d.y) < 1e-9) d = p3 - p1;
    if (std::hypot(d.x, d.y) < 1e-9) d = p3 - p0;
    return d;
}

// t runs from 0 to 1 and is not arc length: equal steps in t may cover unequal distances on a
// cubic.
Pt Segment::At(double t) const {
    if (kind == Kind::Line) return p0 + (p3 - p0) * t;
    double u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

namespace {

// Holds a reference to the text, which must outlive the lexer; i is the next unread character.
struct Lexer {
    const std::string& s;
    size_t i = 0;
    void Skip() {
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
    }
    bool AtNumber() {
        Skip();
        if (i >= s.size()) return false;
        char c = s[i];
        return c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c));
    }
    // Reading stops where the number cannot go on, so separators are optional: "10-20" gives 10
    // and -20, and "1.5.5" gives 1.5 and .5.
    double Number() {
        Skip();
        size_t start = i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        bool dot = false, digits = false;
        while (i < s.size()) {
            char c = s[i];
            if (std::isdigit(static_cast<unsigned char>(c))) { digits = true; ++i; }
            else if (c == '.' && !dot) { dot = true; ++i; }
            else break;
        }
        // An 'e' belongs to the number only when digits follow; otherwise the position goes back
        // to it, and Parse meets it as a command letter.
        if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            size_t save = i++;
            if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
            if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            } else {
                i = save;
            }
        }
        if (!digits) throw std::invalid_argument("expected a number at character " + std::to_string(start + 1));
        return std::strtod(s.substr(start, i - start).c_str(), nullptr);
    }
};

}  // namespace

std::vector<SubPath> SvgPath::Parse(const std::string& d) {
    std::vector<SubPath> out;
    Lexer lx{d};
    Pt cur, start, lastCtrl;
    char prevCmd = 0;
    char cmd = 0;
    auto seg = [&]() -> SubPath& {
        if (out.empty()) throw std::invalid_argument("path data must begin with a move (M) command");
        return out.back();
    };
    // Each pass handles one command or one more set of numbers for the last command, so "L 1 1 2
    // 2" draws two lines. After a move, further pairs become lines: "M 0 0 5 5" moves to 0,0 and
    // draws to 5,5.
    for (;;) {
        lx.Skip();
        if (lx.i >= d.size()) break;
        char c = d[lx.i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            cmd = c;
            ++lx.i;
        } else if (cmd == 0) {
            throw std::invalid_argument("path data must begin with a command letter");
        } else if (cmd == 'M') {
            cmd = 'L';
        } else if (cmd == 'm') {
            cmd = 'l';
        } else if (cmd == 'Z' || cmd == 'z') {
            throw std::invalid_argument("numbers after a close (Z) command at character " + std::to_string(lx.i + 1));
        }
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // cur changes only when a command is complete, so all three points of a relative C are
        // measured from the same place.
        auto P = [&]() {
            Pt p{lx.Number(), 0};
            p.y = lx.Number();
            return rel ? p + cur : p;
        };
        switch (up) {
            case 'M': {
                Pt p = P();
                out.push_back({});
                cur = start = p;
                break;
            }
            case 'L': case 'H': case 'V': {
                Pt p = cur;
                if (up == 'L') p = P();
                else if (up == 'H') p.x = lx.Number() + (rel ? cur.x : 0);
                else p.y = lx.Number() + (rel ? cur.y : 0);
                Segment sg;
                sg.p0 = cur; sg.p3 = p;
                seg().segments.push_back(sg);
                cur = p;
                break;
            }
            case 'C': case 'S': {
                Pt c1;
                if (up == 'C') c1 = P();
                else {
                    char pu = static_cast<char>(std::toupper(static_cast<unsigned char>(prevCmd)));
                    // The control point is mirrored only after another cubic: with cur at (10,0)
                    // and the last control at (8,3) it becomes (12,-3). After any other command it
                    // is cur itself.
                    c1 = (pu == 'C' || pu == 'S') ? cur + (cur - lastCtrl) : cur;
                }
                Pt c2 = P();
                Pt p = P();
                Segment sg{Segment::Kind::Cubic, cur, c1, c2, p};
                seg().segments.push_back(sg);
                lastCtrl = c2;
                cur = p;
                break;
            }
            case 'Q': case 'T': {
                Pt q;
                if (up == 'Q') q = P();
                else {
                    char pu = static_cast<char>(std::toupper(static_cast<unsigned char>(prevCmd)));
                    q = (pu == 'Q' || pu == 'T') ? cur + (cur - lastCtrl) : cur;
                }
                Pt p = P();
                // The exact cubic form of the quadratic: from (0,0) by way of (3,3) to (6,0), the
                // two control points are (2,2) and (4,2).
                Segment sg{Segment::Kind::Cubic, cur, cur + (q - cur) * (2.0 / 3), p + (q - p) * (2.0 / 3), p};
                seg().segments.push_back(sg);
                // A following T mirrors the quadratic's own control point, so q is kept and not
                // one of the cubic's.
                lastCtrl = q;
                cur = p;
                break;
            }
            case 'Z': {
                SubPath& sp = seg();
                // When the path already ends at its start no closing line is added, as it would
                // have zero length and no direction.
                if (std::hypot(cur.x - start.x, cur.y - start.y) > 1e-9) {
                    Segment sg;
                    sg.p0 = cur; sg.p3 = start; sg.closing = true;
                    sp.segments.push_back(sg);
                }
                sp.closed = true;
                cur = start;
                break;
            }
            default:
                throw std::invalid_argument(std::string("unknown path command '") + cmd + "' (arcs are not supported)");
        }
        prevCmd = cmd;
    }
    if (out.empty()) throw std::invalid_argument("empty path data");
    for (auto& sp : out)
        if (sp.segments.empty()) throw std::invalid_argument("a move (M) command with nothing drawn after it");
    return out;
}

Polyline Polyline::Flatten(const SubPath& p, double tolerance) {
    Polyline pl;
    pl.points.push_back(p.segments.front().p0);
    for (const auto& sg : p.segments) {
        int n = 1;
        if (sg.kind == Segment::Kind::Cubic) {
            double est = std::hypot(sg.p1.x - sg.p0.x, sg.p1.y - sg.p0.y) + std::hypot(sg.p2.x - sg.p1.x, sg.p2.y - sg.p1.y) +
                         std::hypot(sg.p3.x - sg.p2.x, sg.p3.y - sg.p2.y);
            // The tolerance sets the length of the pieces, not a bound on the error: at 1.5 a
            // curve whose control polygon measures 60 is cut into 60 / 6 = 10. The limits are 2
            // and 96 pieces.
            n = std::max(2, std::min(96, static_cast<int>(std::ceil(est / (tolerance * 4)))));
        }
        // k starts at 1 because the segment's first point is already there as the end of the one
        // before.
        for (int k = 1; k <= n; ++k) pl.points.push_back(sg.At(static_cast<double>(k) / n));
        pl.segmentEnds.push_back(pl.points.size() - 1);
    }
    pl.cumulative.resize(pl.points.size());
    for (size_t i = 1; i < pl.points.size(); ++i)
        pl.cumulative[i] = pl.cumulative[i - 1] + std::hypot(pl.points[i].x - pl.points[i - 1].x, pl.points[i].y - pl.points[i - 1].y);
    return pl;
}

// Lengths outside the path give its first or last point. With lengths 0, 3 and 7, s = 5 falls
// halfway between the second and third points.
Pt Polyline::PointAt(double s) const {
    if (points.empty()) return {};
    if (s <= 0) return points.front();
    for (size_t i = 1; i < points.size(); ++i) {
        if (cumulative[i] >= s) {
            double span = cumulative[i] - cumulative[i - 1];
            double t = span > 0 ? (s - cumulative[i - 1]) / span : 0;
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
    }
    return points.back();
}
