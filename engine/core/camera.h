#pragma once
// The view a renderer draws and the pointer looks through. A camera looks
// along its object's +z with +y up and shows its own +x to the right of the
// screen. Screen points are pixels, origin top-left, y down, over
// Input::screenSize() (450 x 800 headless).
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    static void describe(TypeInfo<Camera>& t);  // in engine/fx/fx.cpp, with the other visual types

    // The first active, enabled camera tagged "MainCamera" in scene order;
    // null when there is none.
    static Camera* main();

    // screen.z is the depth in front of the camera (along its +z), not the
    // distance along the ray, so a whole screen row at one z lies in a plane
    // facing the camera. Depth 0 of a perspective camera is its position.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // z of the result is that depth; a point behind a perspective camera
    // comes out mirrored with a negative z, as a caller can test.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // Starts on the near plane: along +z of the camera when orthographic,
    // away from the camera position through the pixel when perspective.
    Ray screenPointToRay(Vec2 screen) const;
    float aspect() const;  // width over height of the screen
    // Half the view's height when orthographic: orthographicSize, raised if
    // need be so that at least minWidth world units fit across.
    float orthographicHalfHeight(float aspect) const;
    // tan of half the vertical view angle of a perspective camera: from
    // fieldOfView, raised if need be so that the view is at least as wide as
    // it is at minAspect.
    float perspectiveHalfTan(float aspect) const;

    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, world units
    // A layout made for a landscape screen stays whole on a portrait one: the
    // view widens to at least this many world units (0: off).
    float minWidth = 0;
    float fieldOfView = 60;      // vertical, degrees
    // The same for a perspective view framed for one screen shape: on a
    // narrower screen (a tall phone) the view grows taller so that it is as
    // wide as fieldOfView shows it at this width over height (0: off).
    float minAspect = 0;
    float near = 0.3f;
    float far = 1000;
    Color background = Color::black();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Half the view's width and height at depth z (both constant when orthographic).
    Vec2 halfExtents(float depth) const;
};

}  // namespace mh
