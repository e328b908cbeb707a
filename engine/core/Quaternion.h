/*
 * Defines the quaternion value type that the matrix and rotation code share. The constructor
 * stores components as given, so callers building one by hand must supply unit length or call
 * normalized(). Products compose right to left: (a * b) * v equals a * (b * v).
 */
#pragma once
#include <ostream>

#include "engine/core/Vector3.h"

namespace engine {

// Unit quaternion rotation; Euler angles are in degrees, applied Z, then X, then Y (the usual
// game-engine order), so Euler(0, 90, 0) turns +Z toward +X.
struct Quaternion {
    // The default value is the identity, not all zeros.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // This is the conjugate, which equals the inverse only at unit length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);

    Vector3 eulerAngles() const;  // each in [0, 360)
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Compares components exactly, so q and -q are unequal although they rotate alike; Angle()
    // gives 0 for that pair.
    bool operator==(const Quaternion&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
