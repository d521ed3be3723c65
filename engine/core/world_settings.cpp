/*
 * Keeps one gravity vector for the process, initially 9.81 down y.
 */
#include "engine/core/world_settings.h"

namespace mh {

namespace {
Vec3 g{0, -9.81f, 0};
}

Vec3 WorldSettings::gravity() { return g; }
void WorldSettings::setGravity(Vec3 v) { g = v; }

}  // namespace mh
