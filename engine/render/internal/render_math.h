#pragma once
// Matrices for the renderer, column-major like OpenGL wants them. The view
// and projection here put a world point on exactly the pixel that
// Camera::worldToScreenPoint reports, so what is drawn is what the pointer
// picks.
#include "engine/math/math.h"

namespace mh {

class Camera;
class Transform;

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Screen pixels (origin top-left, y down) to clip space, for the UI.
    static Mat4 screenOrtho(float width, float height);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;  // with the perspective divide
    Vec3 transformDirection(Vec3 d) const;
};

// The world matrix of an object, built the way the engine places it (world
// position, world rotation, lossy scale), so a shape is drawn exactly where
// colliders and game code think it is, even under a non-uniformly scaled parent.
Mat4 worldMatrix(const Transform& t);

// The camera's world-to-view matrix: view space is the camera's own axes
// (x right, y up, z forward), which with OpenGL's clip space (depth into the
// screen) needs no handedness flip.
Mat4 viewMatrix(const Camera& camera);
// View to clip space for a screen of `aspect` (width / height).
Mat4 projectionMatrix(const Camera& camera, float aspect);

}  // namespace mh
