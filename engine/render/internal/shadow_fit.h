#pragma once
// Where the sun's shadow map lies: fitted to the part of the world the camera
// sees, so its texels are spent on what is on screen. Plain arithmetic, no GL.
#include <array>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/internal/render_math.h"

namespace mh {

class Camera;

// A world-aligned box: a solid's bounds.
struct Bounds {
    Vec3 centre, half;
};

// The world box of a mesh whose own box is `local`, placed by `model`.
Bounds transformBounds(const Mat4& model, const Bounds& local);

// The corners of the camera's view between depths `from` and `to` along
// its forward axis (near four, then far four; each four in the same turn).
std::array<Vec3, 8> viewSlice(const Camera& camera, float aspect, float from, float to);

// The view depths between `from` and `to` where solids can be seen (the
// view cut to the heights they span); (to, to) when none can.
Vec2 seenDepths(const Camera& camera, float aspect, float from, float to, const std::vector<Bounds>& solids);

struct ShadowFit {
    Mat4 sun;              // world to the sun's clip space
    Vec3 right, up, fwd;   // the sun's axes (fwd: where its light travels)
    Vec2 min, max;         // the map's square in the sun's right/up, world units
    float zMax = 0;        // the farthest depth along the light that is seen
    float texel = 0;       // world size of a map texel (the larger side)
    float depthRange = 1;  // world length the map's depth spans
    bool empty = true;     // nothing solid in view: no map needed

    // Whether a caster with these bounds can throw a shadow into the map.
    bool reaches(const Bounds& b) const;
};

// Fits the map to what the view slice holds of the `solids` (everything
// opaque: where shadows fall and what throws them), the slice cut to the
// height the solids span, so the sky above and the void below cost no texels.
// `casters` widen the depth towards the sun so nothing between it and the
// view is clipped. `margin` texels are kept round the edge for the filter.
ShadowFit fitShadowToView(Vec3 sunDirection, const std::array<Vec3, 8>& slice, const std::vector<Bounds>& solids,
                          const std::vector<Bounds>& casters, int mapSize, float margin);

}  // namespace mh
