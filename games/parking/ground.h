#pragma once
// The drawing surface of the parking game. It finds the trucks and hands
// them its layer, holds the drawing lock (one truck draws at a time), keeps
// the pointer marker on the surface, switches the orbit camera off while a
// truck draws, and releases the trucks to drive: together once all are
// ready (sync mode) or each as soon as it is ready.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;
class CameraOrbit;
class CarObject;

class Ground final : public Component {
public:
    static void describe(TypeInfo<Ground>& t);

    static constexpr const char* kNoTrucks = "No car object...";

    // The marker's position while it is shown, else the origin.
    Vec3 getGizmoPosition() const;

    bool locked() const { return isLock; }
    void setLock(bool lock) { isLock = lock; }
    bool sync() const { return syncMode; }
    const std::vector<Ref<CarObject>>& trucks() const { return carObjects; }

private:
    void onWake() override;
    void onStart() override;
    void onFrame() override;

    void releaseTrucks();
    void followPointer();
    void switchCamera();

    std::vector<Ref<CarObject>> carObjects;
    bool syncMode = false;
    bool gizmoEnable = false;
    Ref<SceneObject> gizmo;
    bool isLock = false;
    float deltaTime = 0.02f;
    Ref<CameraOrbit> cameraOrbit;
    bool lastCameraOrbitEnable = false;
};

}  // namespace mh
