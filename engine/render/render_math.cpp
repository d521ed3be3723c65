/*
 * Builds the 4x4 matrices used for drawing and applies them to points and directions on the CPU.
 * Vectors are columns, so a translation sits in column 3 and the rightmost factor of a product
 * acts first. The builders write just the entries they need into a default Mat4 and count on the
 * rest being the identity. worldMatrix places an object, viewMatrix undoes the camera's placement,
 * and projectionMatrix takes view space, with +z ahead, to clip space.
 */
#include "engine/render/internal/render_math.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"

namespace mh {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    Mat4 r;
    // Each column is a rotated axis, so the matrix sends right, up and forward where the
    // quaternion does.
    Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    return translation(t) * rotation(q) * scaling(s);
}

Mat4 Mat4::screenOrtho(float width, float height) {
    Mat4 r;
    // x = 0 lands on -1 and x = width on 2 - 1 = 1; y is flipped, so the top row lands on +1. A
    // size of 0 gets scale 1 instead of a division by zero.
    r.at(0, 0) = width > 0 ? 2 / width : 1;
    r.at(1, 1) = height > 0 ? -2 / height : 1;
    r.at(2, 2) = -1;
    r.at(0, 3) = -1;
    r.at(1, 3) = 1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

// Leaves out column 3 and the divide by w, so a direction is turned and scaled but not moved.
Vec3 Mat4::transformDirection(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 worldMatrix(const Transform& t) {
    return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

Mat4 viewMatrix(const Camera& camera) {
    // Scale does not count for a camera: only its world position and rotation.
    Quat inv = camera.transform().rotation().inverse();
    // The inverse of placing the camera: its position is taken off first, then its rotation.
    return Mat4::rotation(inv) * Mat4::translation(-camera.transform().position());
}

Mat4 projectionMatrix(const Camera& camera, float aspect) {
    float n = camera.near, f = camera.far;
    // A perspective near plane of 0 would leave no depth precision at all.
    if (!camera.orthographic && n < 0.01f) n = 0.01f;
    // Keeps f - n above zero for the divisions below.
    if (f <= n) f = n + 1;
    Mat4 p;
    if (camera.orthographic) {
        float size = camera.orthographicHalfHeight(aspect);
        float halfH = size != 0 ? size : 1e-3f;
        p.at(0, 0) = 1 / (halfH * aspect);
        p.at(1, 1) = 1 / halfH;
        p.at(2, 2) = 2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    // The camera's own screen maths, so the picture and the pointer agree.
    float t = camera.perspectiveHalfTan(aspect);
    p.at(0, 0) = 1 / (t * aspect);
    p.at(1, 1) = 1 / t;
    p.at(2, 2) = (f + n) / (f - n);
    // With n = 1 and f = 3 the depth row is 2z - 3 and w is z: z = 1 gives -1 and z = 3 gives 3 /
    // 3 = 1.
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
    p.at(3, 3) = 0;
    return p;
}

}  // namespace mh
