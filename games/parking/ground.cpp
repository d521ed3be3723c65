/*
 * Prepares the trucks for one drawing surface and then, each frame, starts the ready ones, moves
 * the pointer marker and switches the orbit camera. onWake gathers the trucks, and onStart hands
 * them what they need before putting them in the Start state. From then on releaseTrucks works
 * from the trucks' states alone, and switchCamera from the lock set through setLock.
 */
#include "games/parking/ground.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/parking/camera_orbit.h"
#include "games/parking/car_object.h"
#include "games/parking/parking_rays.h"
#include "games/parking/scene_lookup.h"

namespace mh {

void Ground::describe(TypeInfo<Ground>& t) {
    t.field("carObjects", &Ground::carObjects);
    t.field("syncMode", &Ground::syncMode);
    t.field("gizmoEnable", &Ground::gizmoEnable);
    t.field("gizmo", &Ground::gizmo);
}

Vec3 Ground::getGizmoPosition() const {
    const SceneObject* marker = gizmo.get();
    return marker && marker->activeInHierarchy() ? marker->transform().position() : Vec3::zero();
}

void Ground::onWake() {
    // A list filled by the scene data is kept as it stands; the search runs only for an empty one
    // and passes over inactive objects.
    if (carObjects.empty())
        object().scene().forEachObject([this](SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (CarObject* truck : o.getComponents<CarObject>()) carObjects.emplace_back(truck);
        });
    if (carObjects.empty()) {
        Log::error(kNoTrucks);
        quitApplication();
        return;
    }
    deltaTime = Time::fixedDeltaTime();
    cameraOrbit = firstInScene<CameraOrbit>(object().scene());
}

void Ground::onStart() {
    // With gizmoEnable off, a new object replaces whatever gizmo held; followPointer then moves it
    // but neither shows nor hides it.
    if (!gizmoEnable) gizmo = createObject("gizmo");
    const std::string layer = Layers::name(object().layer());
    for (const Ref<CarObject>& ref : carObjects) {
        CarObject* truck = ref.get();
        if (!truck) continue;
        truck->setCanvasLayerMask(layer);
        truck->setCanvas(this);
        truck->setDelteTime(deltaTime);
        // The state comes last, so the layer, surface and time step are already in place when the
        // truck enters Start.
        truck->setPlayerState(State::Start);
    }
}

void Ground::onFrame() {
    releaseTrucks();
    followPointer();
    switchCamera();
}

void Ground::releaseTrucks() {
    if (syncMode) {
        // One truck in another state holds back all: Ready, Ready, Draw releases none. Empty
        // references are passed over and do not block.
        for (const Ref<CarObject>& truck : carObjects)
            if (truck && truck->playerState() != State::Ready) return;
    }
    for (const Ref<CarObject>& truck : carObjects)
        if (truck && truck->playerState() == State::Ready) truck->setPlayerState(State::Movement);
}

void Ground::followPointer() {
    SceneObject* marker = gizmo.get();
    const Camera* camera = Camera::main();
    if (!marker || !camera) return;
    RaycastHit hit;
    if (Physics::raycast(camera->screenPointToRay(Input::pointerPosition()), hit, kUnlimited, defaultRayLayers())) {
        marker->transform().setPosition(hit.point);
        if (gizmoEnable) marker->setActive(true);
    } else if (gizmoEnable) {
        marker->setActive(false);
    }
}

void Ground::switchCamera() {
    const bool enable = !isLock;
    // lastCameraOrbitEnable starts false, so an open lock writes Enable = true on the first frame;
    // later writes happen only when the lock changes.
    if (!cameraOrbit || enable == lastCameraOrbitEnable) return;
    cameraOrbit->Enable = enable;
    lastCameraOrbitEnable = enable;
}

}  // namespace mh
