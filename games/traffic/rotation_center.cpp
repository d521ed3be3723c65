/*
 * Turns the object's offset from the target and its rotation by the same angle each frame, so it
 * keeps its distance, height and the side facing the target.
 */
#include "games/traffic/rotation_center.h"

#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void RotationCenter::describe(TypeInfo<RotationCenter>& t) {
    t.field("target", &RotationCenter::target);
}

void RotationCenter::onFrame() {
    if (!target) return;
    const Quat turn = Quat::angleAxis(kDegreesPerSecond * Time::deltaTime(), Vec3::up());
    const Vec3 pivot = target->transform().position();
    transform().setPosition(pivot + turn * (transform().position() - pivot));
    transform().setRotation(turn * transform().rotation());
}

}  // namespace mh
