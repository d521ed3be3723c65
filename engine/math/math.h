#pragma once

// Vectors, colours, rotations and the scalar helpers every component uses.
//
// The world is left-handed: x right, y up, z forward. Euler angles are degrees
// applied z, then x, then y (roll, pitch, yaw), so fromEuler(x, y, z) is
// yaw * pitch * roll. A positive yaw turns +z towards +x, a positive pitch turns
// +z towards -y and a positive roll turns +x towards +y.
//
// Everything is single precision. Vector and colour equality is exact, field by
// field: use approximately() or a distance where rounding matters. Quaternion
// equality means "the same rotation", q and -q included.

#include <iosfwd>

namespace mh {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }

    float length() const;
    constexpr float sqrLength() const { return x * x + y * y; }
    // A vector too short to have a direction (length 1e-5 or less) gives zero.
    Vec2 normalized() const;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec2&) const = default;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    float length() const;
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // A vector too short to have a direction (length 1e-5 or less) gives zero.
    Vec3 normalized() const;
    constexpr Vec2 xy() const { return {x, y}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3&) const = default;
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

float dot(Vec3 a, Vec3 b);
// Left-handed world, usual formula: cross(right, up) == forward.
Vec3 cross(Vec3 a, Vec3 b);
float distance(Vec3 a, Vec3 b);
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
// Steps at most maxDelta towards target and lands on it exactly when it is that close.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
Vec3 scale(Vec3 a, Vec3 b);  // componentwise product
// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
float angle(Vec3 from, Vec3 to);
// angle(from, to), positive when angleAxis(+angle, axis) would turn from
// towards to (cross(from, to) on axis's side) and negative otherwise.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 projectOnPlane(Vec3 v, Vec3 normal);
Vec3 clampMagnitude(Vec3 v, float maxLength);
bool approximately(Vec3 a, Vec3 b);  // approximately() on each component

float dot(Vec2 a, Vec2 b);
float distance(Vec2 a, Vec2 b);
Vec2 lerp(Vec2 a, Vec2 b, float t);  // t clamped to [0, 1]

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr bool operator==(const Color&) const = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // Degrees, applied z, then x, then y. Multiples of 90 degrees are built
    // from exact sines and cosines, so quarter turns compose without drift.
    static Quat fromEuler(Vec3 degrees);
    static Quat fromEuler(float x, float y, float z);
    // A zero axis gives identity.
    static Quat angleAxis(float degrees, Vec3 axis);
    // +z maps to forward and +y as close to up as it can; a zero forward gives
    // identity, and an up parallel to forward gives the shortest turn from +z.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // The shortest turn taking the direction of from to that of to; a half
    // turn goes about the axis nearest to up. A zero vector gives identity.
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // Degrees, each in [0, 360), with pitch (x) in [0, 90] or [270, 360).
    // Results within 1e-3 degrees of a multiple of 90 read back as exactly that
    // multiple; at pitch +-90 the whole turn is reported as yaw and roll is 0.
    Vec3 euler() const;

    // The opposite turn: the conjugate, which keeps exact quarter turns exact.
    Quat inverse() const;
    // A zero quaternion gives identity.
    Quat normalized() const;

    Quat operator*(Quat o) const;  // apply o first, then this
    Vec3 operator*(Vec3 v) const;  // rotate v; the length of *this does not scale v
    Quat& operator*=(Quat o) { return *this = *this * o; }
    // The same rotation within rounding (about 1e-3 degrees); q == -q.
    bool operator==(const Quat& o) const;
};

// A turn made ready for many vectors: what depends on the quaternion alone
// is worked out once. It turns every vector exactly as Quat * Vec3 does,
// which is written with it.
class QuatTurn {
public:
    explicit QuatTurn(Quat q)
        : x_(q.x), y_(q.y), z_(q.z), w_(q.w), n2_(x_ * x_ + y_ * y_ + z_ * z_ + w_ * w_),
          a_(w_ * w_ - (x_ * x_ + y_ * y_ + z_ * z_)), c_(2.0 * w_) {}
    // In double, rounded to float once: q v q^-1 written out,
    // ((w^2 - u.u) v + 2 (u.v) u + 2 w (u x v)) / |q|^2.
    Vec3 operator()(Vec3 v) const {
        if (!(n2_ > 0.0)) return v;
        const double px = v.x, py = v.y, pz = v.z;
        const double b = 2.0 * (x_ * px + y_ * py + z_ * pz);
        const double cx = y_ * pz - z_ * py, cy = z_ * px - x_ * pz, cz = x_ * py - y_ * px;
        return {static_cast<float>((a_ * px + b * x_ + c_ * cx) / n2_),
                static_cast<float>((a_ * py + b * y_ + c_ * cy) / n2_),
                static_cast<float>((a_ * pz + b * z_ + c_ * cz) / n2_)};
    }

private:
    double x_, y_, z_, w_;
    double n2_, a_, c_;
};

float dot(Quat a, Quat b);
float angle(Quat a, Quat b);  // degrees of the turn between them, 0..180
// Spherical interpolation along the shortest path; t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised linear blend along the shortest path; t clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);
// Turns at most maxDegreesDelta towards to and returns to itself once it is
// within that angle.
Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta);

// Scalar helpers.
float clamp(float v, float lo, float hi);
float clamp01(float v);
int clamp(int v, int lo, int hi);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length]; 0 when length is 0.
float repeat(float t, float length);
// Shortest difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
float moveTowardsAngle(float current, float target, float maxDelta);
float lerpAngle(float a, float b, float t);  // shortest way round; t clamped
// Equal within about eight float steps of the larger value (1e-6 relative,
// and 1e-6 absolute near zero).
bool approximately(float a, float b);
float sign(float v);  // 1 for v >= 0 (also -0), -1 otherwise
// Nearest integer, halves to the even neighbour: 36.5 -> 36, 37.5 -> 38.
// Values beyond int's range saturate; NaN gives 0.
int roundToInt(float v);
// A critically damped spring towards target that takes about smoothTime to
// arrive, moving at most maxSpeed; velocity carries the state between calls.
// It never overshoots target. A deltaTime of 0 or less changes nothing.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
float pingPong(float t, float length);  // 0 up to length and back, repeating
// Eases between from and to with zero slope at both ends; t clamped.
float smoothStep(float from, float to, float t);

// For logs and test failure messages: "(1, 2, 3)".
std::ostream& operator<<(std::ostream& os, Vec2 v);
std::ostream& operator<<(std::ostream& os, Vec3 v);
std::ostream& operator<<(std::ostream& os, Color c);
std::ostream& operator<<(std::ostream& os, Quat q);

}  // namespace mh
