#include "games/clearbox/camera_control.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

struct OffsetRow {
    float x, y;
    std::optional<float> z;  // levels 15-20 also place the camera in depth
};

// One row per level of the box-clearing puzzle, read by "levelGame4".
constexpr OffsetRow kLevelOffsets[20] = {
    {-6.5f, 0.3f, {}},  {-6.8f, -0.9f, {}}, {-6.8f, 0.2f, {}},       {-8, -1.77f, {}},     {-7, 0, {}},
    {-7, -1.16f, {}},   {-8.5f, -2.3f, {}}, {-8.34f, -1.39f, {}},    {-7, 0, {}},          {-11.5f, -3.74f, {}},
    {-7, -1, {}},       {-8, -2, {}},       {-7, -1.4f, {}},         {-8, -2, {}},         {-9, -2.4f, -2.4f},
    {-9.8f, -3, -3.5f}, {-9, -2, 4.2f},     {-12.11f, -4.24f, 0.0f}, {-9.3f, -2.3f, 0.0f}, {-8, -2.5f, 0.0f},
};

}  // namespace

void CameraControl::describe(TypeInfo<CameraControl>& t) {
    t.field("offset", &CameraControl::offset);
    t.field("camPositionSpeed", &CameraControl::camPositionSpeed);
}

std::optional<Vec3> CameraControl::levelOffset(int level, Vec3 sceneOffset) {
    if (level < 1 || level > 20) return std::nullopt;
    const OffsetRow& r = kLevelOffsets[level - 1];
    return Vec3{r.x, r.y, r.z.value_or(sceneOffset.z)};
}

void CameraControl::onWake() {
    loaderPlayer = findByName("LoaderPlayer");
    PlayerMoveX = false;
    // Nothing stores "levelGame4", so the scene's offset normally stands.
    if (auto o = levelOffset(readKey(keys::levelGame4), offset)) offset = *o;
}

void CameraControl::onPhysicsStep() {
    if (!loaderPlayer) return;
    loaderPlayerPosition = loaderPlayer->transform().position();
    Transform& self = transform();
    const Vec3 here = self.position();
    // A camera at or below the ground line stays put for good.
    if (here.y > 0) {
        const Vec3 target{offset.x, loaderPlayerPosition.y + offset.y, loaderPlayerPosition.z + offset.z};
        const float f = clamp(camPositionSpeed * Time::fixedDeltaTime(), 0.0f, 1.0f);
        self.setPosition(lerp(here, target, f));
    }
    if (!insideBand(loaderPlayerPosition.x)) PlayerMoveX = true;
}

}  // namespace mh
