#include "games/parking/camera_orbit.h"

#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "games/parking/ground.h"
#include "games/parking/input_manager.h"
#include "games/parking/scene_lookup.h"

namespace mh {

namespace {
constexpr float kStartZoom = 0.1f;
constexpr float kRestAngle = 0.1f;  // degrees
constexpr float kZoomStep = -0.3f;  // of the distance, per unit of zoom delta
}  // namespace

Vec3 PresetDirection::direction() const {
    return Quat::angleAxis(pivot, Vec3::up()) * Vec3::right();
}

template <class T>
void PresetDirection::describePreset(TypeInfo<T>& t) {
    // The members belong to the base class; the cast makes them members of T, the type being
    // registered.
    t.field("pivot", static_cast<float T::*>(&PresetDirection::pivot));
    t.field("angle", static_cast<float T::*>(&PresetDirection::angle));
    t.field("orbitDampening", static_cast<float T::*>(&PresetDirection::orbitDampening));
}

void SnapPoint::describe(TypeInfo<SnapPoint>& t) {
    describePreset(t);
}
void AdsorbentPoint::describe(TypeInfo<AdsorbentPoint>& t) {
    describePreset(t);
}

void CameraOrbit::describe(TypeInfo<CameraOrbit>& t) {
    t.field("Enable", &CameraOrbit::Enable);
    t.field("target", &CameraOrbit::target);
    t.field("maxDistance", &CameraOrbit::maxDistance, Sign::NotNegative);
    t.field("minDistance", &CameraOrbit::minDistance, Sign::NotNegative);
    t.field("maxHeightAngle", &CameraOrbit::maxHeightAngle);
    t.field("minHeightAngle", &CameraOrbit::minHeightAngle);
    t.field("mouseSensitivity", &CameraOrbit::mouseSensitivity);
    t.field("scrollSensitivity", &CameraOrbit::scrollSensitivity);
    t.field("orbitDampening", &CameraOrbit::orbitDampening);
    t.field("scrollDampening", &CameraOrbit::scrollDampening);
    t.field("showCameraArea", &CameraOrbit::showCameraArea);
    t.field("showSnapPoints", &CameraOrbit::showSnapPoints);
    t.field("snapPoints", &CameraOrbit::snapPoints);
    // The first view (x: yaw, y: pitch) and distance, so a level opens where the designer looks from.
    t.field("localRotation", &CameraOrbit::localRotation);
    t.field("cameraDistance", &CameraOrbit::cameraDistance, Sign::NotNegative);
    t.method("ToggleEnable", &CameraOrbit::ToggleEnable);
}

void CameraOrbit::onWake() {
    // A target from the scene data wins over the search for a Ground.
    if (target) return;
    if (Ground* ground = firstInScene<Ground>(object().scene())) target = &ground->object();
}

void CameraOrbit::onEnable() {
    inputManager = getComponent<InputManager>();
}

void CameraOrbit::onStart() {
    if (!inputManager) {
        Log::error(kNoInput);
        quitApplication();
        return;
    }
    x_camera = &object();
    if (!transform().parent()) {
        SceneObject* pivot = createObject("Camera pivot");
        // The target's position is taken once. Later frames only rotate the pivot, so a moving
        // target is not followed.
        if (target) pivot->transform().setPosition(target->transform().position());
        transform().setParent(pivot);
    }
    x_target = transform().parent();
    if (minDistance > maxDistance) std::swap(minDistance, maxDistance);
    if (minHeightAngle > maxHeightAngle) std::swap(minHeightAngle, maxHeightAngle);
    // Besides the small zoom, this clamps the loaded distance, so the limits have to be put in
    // order first.
    zoom(kStartZoom);
    localRotation.y = clamp(localRotation.y, minHeightAngle, maxHeightAngle);
}

void CameraOrbit::onLateFrame() {
    if (!Enable || !inputManager || !x_target) return;
    const Vec2 drag = inputManager->getDeltaPosition();
    const float dd = inputManager->getDeltaDistance();
    if (drag.x != 0 || drag.y != 0 || dd != 0) {
        // New input drops the chosen preset, so the swing after release picks again from the new
        // view.
        snapPoint.reset();
        rest = false;
        turn(drag.x, drag.y);
        if (dd != 0) zoom(dd);
    } else if (!rest && !snapPoints.empty()) {
        swingToPreset();
    }
    updateCamera();
}

// Measured on the ground's plane: a target above or below the ground would
// otherwise tilt every view out of reach of the rest test.
Vec3 CameraOrbit::viewDirection() const {
    const Vec3 camera = transform().position();
    const Vec3 centre = target ? target->transform().position() : Vec3::zero();
    return {camera.x - centre.x, 0, camera.z - centre.z};
}

// The camera hangs at the pivot's -z: a yaw of 0 looks from -z, the world x
// axis turned 90 degrees, so a preset's own yaw is its pivot less 90.
float CameraOrbit::presetYaw(const PresetDirection& p) {
    return p.pivotAngle() - 90;
}

void CameraOrbit::swingToPreset() {
    const Vec3 v = viewDirection();
    if (!snapPoint) {
        for (const Ref<SnapPoint>& p : snapPoints)
            if (p && angle(v, p->direction()) <= p->region()) {
                snapPoint = p;
                break;
            }
        return;
    }
    // The wanted yaw steps towards the preset and stops on it; the pivot,
    // which lags the wanted yaw, then settles there. Steering by the lagging
    // view instead would carry the wanted yaw past the preset and back.
    const float remaining = deltaAngle(localRotation.x, presetYaw(*snapPoint));
    const float step = std::abs(snapPoint->swingStep() * mouseSensitivity);
    if (std::abs(remaining) > step)
        localRotation.x += remaining < 0 ? -step : step;
    else
        localRotation.x += remaining;
    const bool cameraAbove = v.length() < 1e-4f;
    if (std::abs(remaining) < kRestAngle && (cameraAbove || angle(v, snapPoint->direction()) < kRestAngle)) {
        rest = true;
        snapPoint.reset();
    }
}

void CameraOrbit::turn(float dx, float dy) {
    if (dx == 0 && dy == 0) return;
    localRotation.x = localRotation.x + dx * mouseSensitivity;
    localRotation.y = clamp(localRotation.y - dy * mouseSensitivity, minHeightAngle, maxHeightAngle);
}

void CameraOrbit::zoom(float d) {
    if (d == 0) return;
    // The change scales with the distance: at distance 30 and sensitivity 1, a delta of 1 takes
    // off 9 and leaves 21.
    cameraDistance =
        clamp(cameraDistance + d * scrollSensitivity * (cameraDistance * kZoomStep), minDistance, maxDistance);
}

void CameraOrbit::updateCamera() {
    const float dt = Time::deltaTime();
    Transform& pivot = x_target->transform();
    const Quat wanted = Quat::fromEuler(localRotation.y, localRotation.x, 0);
    // A frame of 0.02 s with a dampening of 10 covers 0.2 of the remaining turn; the clamp keeps a
    // long frame from overshooting.
    pivot.setRotation(slerp(pivot.rotation(), wanted, clamp01(dt * orbitDampening)));
    Transform& camera = transform();
    const float z = camera.localPosition().z;
    // At the wanted distance the camera needs no new aim, since it turns with its parent.
    if (z == -cameraDistance) return;
    camera.setLocalPosition({0, 0, lerpUnclamped(z, -cameraDistance, clamp01(dt * scrollDampening))});
    camera.lookAt(pivot.position());
}

}  // namespace mh
