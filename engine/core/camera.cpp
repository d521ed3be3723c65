#include "engine/core/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace mh {

namespace {
// Enabled cameras, in the order they were enabled. Camera::main() runs every
// frame in some games, so it looks here rather than walking the scene.
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

constexpr float kMinDepth = 1e-6f;
}  // namespace

void Camera::onEnable() {
    liveCameras().push_back(this);
}

void Camera::onDisable() {
    auto& cams = liveCameras();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    const Scene& scene = engine->scene();
    std::vector<Camera*> tagged;
    for (Camera* c : liveCameras())
        if (&c->object().scene() == &scene && c->object().compareTag("MainCamera")) tagged.push_back(c);
    if (tagged.size() <= 1) return tagged.empty() ? nullptr : tagged.front();
    // Several: the first in scene order, then in component order on its object.
    Camera* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (found) return;
        for (const auto& comp : o.components())
            if (std::find(tagged.begin(), tagged.end(), comp.get()) != tagged.end()) {
                found = static_cast<Camera*>(comp.get());
                return;
            }
    });
    return found;
}

float Camera::aspect() const {
    Vec2 s = Input::screenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::orthographicHalfHeight(float aspectRatio) const {
    if (minWidth <= 0 || aspectRatio <= 0) return orthographicSize;
    return std::max(orthographicSize, minWidth / (2 * aspectRatio));
}

float Camera::perspectiveHalfTan(float aspectRatio) const {
    const float t = std::tan(clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * kDeg2Rad);
    if (minAspect <= 0 || aspectRatio <= 0 || aspectRatio >= minAspect) return t;
    return t * minAspect / aspectRatio;
}

Vec2 Camera::halfExtents(float depth) const {
    float halfHeight = orthographic ? orthographicHalfHeight(aspect()) : depth * perspectiveHalfTan(aspect());
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec2 size = Input::screenSize();
    // -1..1 across the view, +y up.
    float nx = size.x > 0 ? screen.x / size.x * 2 - 1 : 0;
    float ny = size.y > 0 ? 1 - screen.y / size.y * 2 : 0;
    Vec2 half = halfExtents(screen.z);
    Vec3 local{nx * half.x, ny * half.y, screen.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    // At depth 0 a perspective view has no extent; step off it rather than divide by zero.
    float depth = local.z;
    if (!orthographic && std::fabs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
    Vec2 half = halfExtents(depth);
    if (std::fabs(half.x) < kMinDepth || std::fabs(half.y) < kMinDepth) half = {kMinDepth, kMinDepth};
    Vec2 size = Input::screenSize();
    float nx = local.x / half.x;
    float ny = local.y / half.y;
    return {(nx + 1) * 0.5f * size.x, (1 - ny) * 0.5f * size.y, local.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 origin = screenToWorldPoint({screen.x, screen.y, near});
    Vec3 direction = orthographic ? transform().forward() : (origin - transform().position()).normalized();
    // A near plane of 0 puts every perspective ray's start on the camera itself.
    if (direction == Vec3::zero()) direction = (screenToWorldPoint({screen.x, screen.y, 1}) - origin).normalized();
    return {origin, direction};
}

}  // namespace mh
