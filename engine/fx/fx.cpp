/*
 * Binds the Camera's data fields by name and registers the visual component types, each under the
 * name given here.
 */
#include "engine/fx/fx.h"

#include "engine/data/registry.h"

namespace mh {

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize, Sign::NotNegative);
    t.field("minWidth", &Camera::minWidth, Sign::NotNegative);
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("minAspect", &Camera::minAspect, Sign::NotNegative);
    t.field("near", &Camera::near);
    t.field("far", &Camera::far);
    t.field("background", &Camera::background);
}

void registerFxTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a repeated call returns without registering twice. The flag
    // is a plain bool with no locking around it.
    done = true;
    registerType<Camera>("Camera");
    registerType<Shape>("Shape");
    registerType<Sprite>("Sprite");
    registerType<Line>("Line");
    registerType<ParticleEffect>("ParticleEffect");
    registerType<Animator>("Animator");
}

}  // namespace mh
