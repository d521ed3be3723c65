/*
 * Places the camera at its offset from the tagged target at start, then each late frame copies x
 * and z exactly and closes a share of the height gap.
 */
#include "games/planet/camera_follow_planet.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void CameraFollowPlanet::describe(TypeInfo<CameraFollowPlanet>& t) {
    t.field("offset", &CameraFollowPlanet::offset);
    t.field("heightEase", &CameraFollowPlanet::heightEase);
}

void CameraFollowPlanet::onStart() {
    target_ = findByTag("Player");
    if (target_) transform().setPosition(target_->transform().position() + offset);
}

void CameraFollowPlanet::onLateFrame() {
    if (!target_) return;
    const Vec3 wanted = target_->transform().position() + offset;
    const Vec3 now = transform().position();
    // At 6 per second and a 0.02 s frame the share is 0.12; the clamp stops a long frame
    // overshooting.
    const float share = std::clamp(heightEase * Time::deltaTime(), 0.0f, 1.0f);
    transform().setPosition({wanted.x, now.y + (wanted.y - now.y) * share, wanted.z});
}

}  // namespace mh
