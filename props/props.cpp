#include "props/props.h"

#include "engine/data/registry.h"
#include "props/bounce.h"
#include "props/car_surface.h"
#include "props/course_character.h"
#include "props/course_finish.h"
#include "props/course_level.h"
#include "props/downhill_gem.h"
#include "props/fall_plat.h"
#include "props/harm.h"
#include "props/kill_zone.h"
#include "props/pendulum.h"
#include "props/player.h"
#include "props/random_ani_start.h"
#include "props/rotator.h"
#include "props/wnd_rotator.h"

namespace mh {

void registerPropsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<WNDRotator>("WNDRotator");
    registerType<Player>("Player");
    registerType<RandomAniStart>("RandomAniStart");
    registerType<DownhillGem>("DownhillGem");
    registerType<CarSurface>("CarSurface");
    registerType<Bounce>("Bounce");
    registerType<FallPlat>("FallPlat");
    registerType<KillZone>("KillZone");
    registerType<Pendulum>("Pendulum");
    registerType<Rotator>("Rotator");
    registerType<CourseCharacter>("CourseCharacter");
    registerType<CourseFinish>("CourseFinish");
    registerType<CourseLevel>("CourseLevel");
    registerType<Harm>("Harm");
}

}  // namespace mh
