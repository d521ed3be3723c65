#include "games/arena/arena.h"

#include "engine/data/registry.h"
#include "games/arena/animation_controller.h"
#include "games/arena/bullet.h"
#include "games/arena/mob.h"
#include "games/arena/potal.h"
#include "games/arena/shooter.h"

namespace mh {

void registerArenaTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using Tovrik::Shooter;
    registerEnum<Shooter::WeaponType>({{"bullet", Shooter::WeaponType::bullet}, {"kick", Shooter::WeaponType::kick}});
    // The physics engine's force modes, by name, for the shooter's `mode`.
    registerEnum<ForceMode>({{"Force", ForceMode::Force},
                             {"Acceleration", ForceMode::Acceleration},
                             {"Impulse", ForceMode::Impulse},
                             {"VelocityChange", ForceMode::VelocityChange}});
    registerType<Shooter>("Tovrik.Shooter");
    registerType<Tovrik::Bullet>("Tovrik.Bullet");
    registerType<Tovrik::AnimationController>("Tovrik.AnimationController");
    registerType<Tovrik::Mob>("Tovrik.Mob");
    registerType<Tovrik::Potal>("Tovrik.Potal");
}

}  // namespace mh
