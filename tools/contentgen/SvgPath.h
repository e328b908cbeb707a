#pragma once
#include <string>
#include <vector>

struct Pt {
    double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }

// One drawing segment in absolute design coordinates. Quadratic curves are kept as cubics.
struct Segment {
    enum class Kind { Line, Cubic } kind = Kind::Line;
    Pt p0, p1, p2, p3;  // a line uses p0 and p3
    bool closing = false;  // made by a Z command
    Pt TangentStart() const;
    Pt TangentEnd() const;
    Pt At(double t) const;
};

// A run of segments that starts at one move command.
struct SubPath {
    std::vector<Segment> segments;
    bool closed = false;
};

// SVG path data ("M 10 20 C ... Z"): move, line (L H V), cubic (C S), quadratic (Q T) and close,
// absolute and relative. Errors throw std::invalid_argument naming the offending place.
class SvgPath {
public:
    static std::vector<SubPath> Parse(const std::string& d);
};

// A flattened path: points along the line, with the index of the point that ends each segment.
struct Polyline {
    std::vector<Pt> points;
    std::vector<size_t> segmentEnds;
    std::vector<double> cumulative;  // arc length at each point
    double Length() const { return cumulative.empty() ? 0 : cumulative.back(); }
    static Polyline Flatten(const SubPath& p, double tolerance = 1.5);
    Pt PointAt(double s) const;  // at arc length s
};
