#pragma once
// The parking game's camera: it orbits the drawing surface, turned by a
// drag and zoomed by a pinch or the wheel, and when the player lets go it
// swings by itself to the preset direction whose region holds the view,
// then rests there. The surface switches it off while a truck is drawn.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;
class InputManager;

// A preset viewing direction: the world x axis turned `pivot` degrees
// about the world up axis; views within `angle` degrees of it swing to it
// by `orbitDampening` degrees of yaw a frame.
class PresetDirection : public Component {
public:
    Vec3 direction() const;
    float pivotAngle() const { return pivot; }
    float region() const { return angle; }
    float swingStep() const { return orbitDampening; }

protected:
    template <class T>
    static void describePreset(TypeInfo<T>& t);

    float pivot = 0;
    float angle = 45;
    float orbitDampening = 1;
};

class SnapPoint final : public PresetDirection {
public:
    static void describe(TypeInfo<SnapPoint>& t);
};

// The same as a snap point; no camera uses it.
class AdsorbentPoint final : public PresetDirection {
public:
    static void describe(TypeInfo<AdsorbentPoint>& t);
};

class CameraOrbit final : public Component {
public:
    static void describe(TypeInfo<CameraOrbit>& t);

    static constexpr const char* kNoInput = "InputManager not found.";

    bool Enable = true;

    void ToggleEnable() { Enable = !Enable; }
    int getAdsorbentPointsCount() const { return snapPoints.empty() ? -1 : static_cast<int>(snapPoints.size()); }

    float yaw() const { return localRotation.x; }
    float pitch() const { return localRotation.y; }
    float wantedDistance() const { return cameraDistance; }
    Vec2 distanceLimits() const { return {minDistance, maxDistance}; }
    Vec2 pitchLimits() const { return {minHeightAngle, maxHeightAngle}; }
    bool resting() const { return rest; }
    SceneObject* pivotObject() const { return x_target.get(); }
    // The view's direction used by the snap tests, level with the ground:
    // from the target to the camera, its height dropped.
    Vec3 viewDirection() const;

private:
    void onWake() override;
    void onEnable() override;
    void onStart() override;
    void onLateFrame() override;

    static float presetYaw(const PresetDirection& p);
    void swingToPreset();
    void turn(float dx, float dy);
    void zoom(float d);
    void updateCamera();

    Ref<SceneObject> target;
    float maxDistance = 40;
    float minDistance = 20;
    float maxHeightAngle = 90;
    float minHeightAngle = 0;
    float mouseSensitivity = 1;
    float scrollSensitivity = 1;
    float orbitDampening = 10;
    float scrollDampening = 6;
    bool showCameraArea = false;
    bool showSnapPoints = false;
    std::vector<Ref<SnapPoint>> snapPoints;
    Ref<SceneObject> x_camera;
    Ref<SceneObject> x_target;
    Vec3 localRotation;
    float cameraDistance = 20;
    Ref<InputManager> inputManager;
    bool rest = true;
    Ref<SnapPoint> snapPoint;
};

}  // namespace mh
