/*
 * Registers the component types of the props under the names that scene data uses for them, and
 * adds a content check for CourseLevel. The check looks names up in the same registry that
 * registerPropsTypes fills, so a type left out there is reported when a level lists it in
 * stopAtEnd.
 */
#include "props/props.h"

#include <string>
#include <vector>

#include "engine/data/content_query.h"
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

namespace {

// A level that stops hazards by data name must name registered types: a
// misspelt name would leave that hazard running after the end, silently.
void validateCourseLevels(ContentLibrary& content, std::vector<DataError>& errors) {
    for (const FoundComponent& level : ContentQuery(content).everywhere("CourseLevel")) {
        // At run time a level without a character only logs the fact and skips the test for lives,
        // so the gap is reported here.
        if (refOf(level.value("character")).empty())
            errors.push_back(level.error("character", "expected the runner whose lives the level counts"));
        const nlohmann::json& stops = level.value("stopAtEnd");
        // A value that is not a list is passed over without an error from this check.
        if (!stops.is_array()) continue;
        // Each bad entry gets its own error: in ["Pendulum", "Pendulun", 5] the last two are
        // reported. The string test comes first because get<std::string>() throws on a number.
        for (const nlohmann::json& name : stops)
            if (!name.is_string() || !TypeRegistry::instance().find(name.get<std::string>()))
                errors.push_back(level.error("stopAtEnd", "expected names of component types, got " + name.dump()));
    }
}

}  // namespace

void registerPropsTypes() {
    // Later calls return here, so the types and the validator are added only once.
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
    ContentValidators::add("course levels", validateCourseLevels);
}

}  // namespace mh
