#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace mh {

namespace {

// Rotations are worked out in double and rounded to float once at the end, so
// quarter turns built from exact sines come back out exact, and long chains of
// compositions (a tile turned a hundred times) keep their direction.
struct D3 {
    double x = 0, y = 0, z = 0;
};
struct D4 {
    double x = 0, y = 0, z = 0, w = 1;
};

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;

D3 toD(Vec3 v) { return {v.x, v.y, v.z}; }
D4 toD(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat toQuat(const D4& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

double dotD(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double dotD(const D4& a, const D4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
D3 crossD(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3 scaledD(const D3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
D3 subD(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Direction of v, or zero when v is too short to have one.
D3 unitD(const D3& v) {
    const double len = std::sqrt(dotD(v, v));
    return len > 1e-12 ? scaledD(v, 1.0 / len) : D3{};
}

D4 normalizedD(const D4& q) {
    const double n2 = dotD(q, q);
    if (!(n2 > 1e-30) || !std::isfinite(n2)) return {};
    const double inv = 1.0 / std::sqrt(n2);
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

D4 mulD(const D4& a, const D4& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

struct SinCos {
    double s = 0, c = 1;
};

// Sine and cosine of half of `degrees`. Half angles on the 45-degree grid (every
// multiple of 90 degrees) come from a table: std::sin(kPi) is not 0, and
// its error would put a quarter-turned tile a hair off its yaw.
SinCos halfAngle(float degrees) {
    const double half = std::fmod(static_cast<double>(degrees), 720.0) * 0.5;
    const double steps = half / 45.0;
    if (steps == std::floor(steps)) {
        constexpr double r = 0.70710678118654752440;
        static constexpr SinCos kGrid[8] = {{0, 1}, {r, r}, {1, 0}, {r, -r},
                                            {0, -1}, {-r, -r}, {-1, 0}, {-r, r}};
        const int k = ((static_cast<int>(steps) % 8) + 8) % 8;
        return kGrid[k];
    }
    const double rad = half * kDeg2RadD;
    return {std::sin(rad), std::cos(rad)};
}

// One Euler angle as read back: folded into [0, 360), with anything within
// 1e-3 degrees of a multiple of 90 snapped onto it, and never -0 or 360.
float tidyDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    const double quarter = std::round(d / 90.0) * 90.0;
    if (std::fabs(d - quarter) < 1e-3) d = quarter;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    return f + 0.0f;  // -0 + 0 is +0
}

// The rotation whose columns are the images of +x, +y and +z.
D4 fromBasis(const D3& r, const D3& u, const D3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        return {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    }
    if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
}

D4 slerpD(Quat qa, Quat qb, double t) {
    const D4 a = normalizedD(toD(qa));
    D4 b = normalizedD(toD(qb));
    double d = dotD(a, b);
    if (d < 0) {  // q and -q are the same turn; take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa = 1.0 - t, wb = t;
    // Nearly equal turns: the sines below lose their digits, and a straight
    // blend is as good.
    if (d < 0.9995) {
        const double theta = std::acos(d);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return normalizedD({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                        a.w * wa + b.w * wb});
}

}  // namespace

// ---- Vec2 / Vec3 ----

float Vec2::length() const { return std::sqrt(sqrLength()); }

Vec2 Vec2::normalized() const {
    const float len = length();
    return len > 1e-5f ? *this / len : zero();
}

float Vec3::length() const { return std::sqrt(sqrLength()); }

Vec3 Vec3::normalized() const {
    const float len = length();
    return len > 1e-5f ? *this / len : zero();
}

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    // std::lerp lands exactly on b at t = 1, so "arrived" checks work.
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = d.length();
    if (dist == 0.0f || (maxDelta >= 0.0f && dist <= maxDelta)) return target;
    return current + d * (maxDelta / dist);
}

Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

float angle(Vec3 from, Vec3 to) {
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors,
    // where acos of the cosine has no digits left; zero vectors give atan2(0, 0) = 0.
    const D3 a = toD(from), b = toD(to);
    const D3 c = crossD(a, b);
    return static_cast<float>(std::atan2(std::sqrt(dotD(c, c)), dotD(a, b)) * kRad2DegD);
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = angle(from, to);
    return unsignedAngle * sign(dot(axis, cross(from, to)));
}

Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    const float n2 = dot(normal, normal);
    if (n2 < 1e-15f) return v;
    return v - normal * (dot(v, normal) / n2);
}

Vec3 clampMagnitude(Vec3 v, float maxLength) {
    const float sq = v.sqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
}

bool approximately(Vec3 a, Vec3 b) {
    return approximately(a.x, b.x) && approximately(a.y, b.y) && approximately(a.z, b.z);
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    t = clamp01(t);
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

// ---- Quat ----

Quat Quat::fromEuler(Vec3 degrees) { return fromEuler(degrees.x, degrees.y, degrees.z); }

Quat Quat::fromEuler(float x, float y, float z) {
    // yaw * pitch * roll, multiplied out.
    const SinCos p = halfAngle(x), h = halfAngle(y), r = halfAngle(z);
    return toQuat({h.c * p.s * r.c + h.s * p.c * r.s, h.s * p.c * r.c - h.c * p.s * r.s,
                   h.c * p.c * r.s - h.s * p.s * r.c, h.c * p.c * r.c + h.s * p.s * r.s});
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const D3 a = unitD(toD(axis));
    if (dotD(a, a) == 0.0) return identity();
    const SinCos h = halfAngle(degrees);
    return toQuat({a.x * h.s, a.y * h.s, a.z * h.s, h.c});
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const D3 f = unitD(toD(forward));
    if (dotD(f, f) == 0.0) return identity();
    const D3 r = unitD(crossD(toD(up), f));
    if (dotD(r, r) == 0.0) return fromToRotation(Vec3::forward(), forward);
    return toQuat(normalizedD(fromBasis(r, crossD(f, r), f)));
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const D3 a = unitD(toD(from)), b = unitD(toD(to));
    if (dotD(a, a) == 0.0 || dotD(b, b) == 0.0) return identity();
    const double d = dotD(a, b);
    if (1.0 + d < 1e-12) {
        // Opposite directions: any axis across them will do. Prefer the one
        // nearest to up, so turning forward round to back is a yaw.
        D3 axis = subD({0, 1, 0}, scaledD(a, a.y));
        if (dotD(axis, axis) < 1e-12) axis = subD({1, 0, 0}, scaledD(a, a.x));
        axis = unitD(axis);
        return toQuat({axis.x, axis.y, axis.z, 0.0});
    }
    // The half-way rotation trick: (a x b, 1 + a.b) is the turn from a to b,
    // scaled by 2 cos(angle / 2).
    const D3 c = crossD(a, b);
    return toQuat(normalizedD({c.x, c.y, c.z, 1.0 + d}));
}

Vec3 Quat::euler() const {
    const double qx = x, qy = y, qz = z, qw = w;
    const double n2 = qx * qx + qy * qy + qz * qz + qw * qw;
    if (!(n2 > 0.0)) return Vec3::zero();
    // Entries of the rotation matrix scaled by n2 (atan2 does not mind the scale),
    // which keeps slightly denormalised quaternions exact.
    const double m00 = qw * qw + qx * qx - qy * qy - qz * qz;
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = qw * qw - qx * qx + qy * qy - qz * qz;
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = qw * qw - qx * qx - qy * qy + qz * qz;
    // For yaw * pitch * roll: m12 = -sin(pitch), (m10, m11) = cos(pitch) (sin, cos)(roll),
    // (m02, m22) = cos(pitch) (sin, cos)(yaw).
    const double cosPitch = std::hypot(m10, m11);
    double pitch = 0, yaw = 0, roll = 0;
    if (cosPitch < 1e-6 * n2) {
        // Looking straight up or down: yaw and roll turn about the same axis.
        // Report the whole turn as yaw so the answer is still a valid one.
        pitch = m12 < 0 ? 90.0 : -90.0;
        yaw = std::atan2(-m20, m00) * kRad2DegD;
    } else {
        pitch = std::atan2(-m12, cosPitch) * kRad2DegD;
        yaw = std::atan2(m02, m22) * kRad2DegD;
        roll = std::atan2(m10, m11) * kRad2DegD;
    }
    return {tidyDegrees(pitch), tidyDegrees(yaw), tidyDegrees(roll)};
}

Quat Quat::inverse() const {
    // The conjugate. It is the opposite turn for any length of quaternion,
    // since rotating divides the length out, and it keeps exact values exact.
    return {-x, -y, -z, w};
}

Quat Quat::normalized() const { return toQuat(normalizedD(toD(*this))); }

Quat Quat::operator*(Quat o) const { return toQuat(mulD(toD(*this), toD(o))); }

Vec3 Quat::operator*(Vec3 v) const { return QuatTurn(*this)(v); }

bool Quat::operator==(const Quat& o) const {
    const D4 a = normalizedD(toD(*this)), b = normalizedD(toD(o));
    const auto sq = [](double v) { return v * v; };
    const double minus = sq(a.x - b.x) + sq(a.y - b.y) + sq(a.z - b.z) + sq(a.w - b.w);
    const double plus = sq(a.x + b.x) + sq(a.y + b.y) + sq(a.z + b.z) + sq(a.w + b.w);
    return std::min(minus, plus) < 1e-10;
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(Quat a, Quat b) {
    // From the turn between them, a^-1 b: atan2 keeps small angles accurate
    // where 2 acos(dot) would read 0.04 degrees for two equal floats.
    const D4 ia{-a.x, -a.y, -a.z, a.w};
    const D4 r = mulD(ia, toD(b));
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * kRad2DegD);
}

Quat slerpUnclamped(Quat a, Quat b, float t) { return toQuat(slerpD(a, b, t)); }

Quat slerp(Quat a, Quat b, float t) { return toQuat(slerpD(a, b, clamp01(t))); }

Quat nlerp(Quat qa, Quat qb, float t) {
    const double u = clamp01(t);
    const D4 a = toD(qa);
    D4 b = toD(qb);
    if (dotD(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return toQuat(normalizedD({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u,
                               a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u}));
}

Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta) {
    const float remaining = angle(from, to);
    if (remaining == 0.0f) return to;
    const float t = maxDegreesDelta / remaining;
    if (t >= 1.0f) return to;
    return slerpUnclamped(from, to, t);
}

// ---- scalars ----

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

float lerp(float a, float b, float t) { return std::lerp(a, b, clamp01(t)); }

float lerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }

float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    // Land on target as given, not on current + d, which may be a turn away.
    if (std::fabs(d) <= maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

bool approximately(float a, float b) {
    if (a == b) return true;
    if (!std::isfinite(a - b)) return false;  // opposite infinities, NaN
    const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-6f * scale;
}

float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

int roundToInt(float v) {
    if (std::isnan(v)) return 0;
    const double d = v;
    const double below = std::floor(d);
    const double fraction = d - below;  // exact in double
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(r, lo, hi));
}

// The spring x'' = -w^2 (x - target) - 2 w x' with w = 2 / smoothTime, solved
// exactly over the step (no approximation of exp), so the result does not
// depend on how a second is cut into frames.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    const double st = std::max(1e-4, static_cast<double>(smoothTime));
    const double omega = 2.0 / st;
    // Capping the distance the spring sees caps its speed at about maxSpeed.
    const double maxChange = std::max(0.0, static_cast<double>(maxSpeed)) * st;
    const double change = std::clamp(static_cast<double>(current) - target, -maxChange, maxChange);
    const double pulledTarget = current - change;
    const double decay = std::exp(-omega * deltaTime);
    const double k = (velocity + omega * change) * deltaTime;
    const double next = pulledTarget + (change + k) * decay;
    velocity = static_cast<float>((velocity - omega * k) * decay);
    // Never past the target: once the step crosses it, stop on it.
    if (current != target && (static_cast<double>(current) - target) * (next - target) <= 0.0) {
        velocity = 0.0f;
        return target;
    }
    return static_cast<float>(next);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    const double st = std::max(1e-4, static_cast<double>(smoothTime));
    const double omega = 2.0 / st;
    const double maxChange = std::max(0.0, static_cast<double>(maxSpeed)) * st;
    const D3 from = toD(current), to = toD(target), v = toD(velocity);
    D3 change = subD(from, to);
    const double len = std::sqrt(dotD(change, change));
    if (len > maxChange) change = scaledD(change, maxChange / len);
    const double decay = std::exp(-omega * deltaTime);
    const D3 k = scaledD({v.x + omega * change.x, v.y + omega * change.y, v.z + omega * change.z},
                         deltaTime);
    const D3 next{from.x - change.x + (change.x + k.x) * decay,
                  from.y - change.y + (change.y + k.y) * decay,
                  from.z - change.z + (change.z + k.z) * decay};
    velocity = {static_cast<float>((v.x - omega * k.x) * decay),
                static_cast<float>((v.y - omega * k.y) * decay),
                static_cast<float>((v.z - omega * k.z) * decay)};
    if (current != target && dotD(subD(from, to), subD(next, to)) <= 0.0) {
        velocity = Vec3::zero();
        return target;
    }
    return {static_cast<float>(next.x), static_cast<float>(next.y), static_cast<float>(next.z)};
}

float pingPong(float t, float length) {
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

// ---- printing ----

std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << '(' << v.x << ", " << v.y << ')'; }

std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace mh
