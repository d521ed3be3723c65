// The obstacle course: what the rest of the project knows of it
// (games/registry.h). Its hazards, character and finish are props.
#include "games/registry.h"

#include <vector>

#include "engine/data/content_query.h"
#include "engine/data/registry.h"
#include "games/course/course_checkpoint.h"

namespace mh {

namespace {

// A checkpoint that owns platforms must have the template to stand them
// again, or one fall would close the way on for good.
void validateCheckpoints(ContentLibrary& content, std::vector<DataError>& errors) {
    for (const FoundComponent& c : ContentQuery(content).everywhere("CourseCheckpoint")) {
        const nlohmann::json& platforms = c.value("platforms");
        if (platforms.is_array() && !platforms.empty() && templateOf(c.value("platform")).empty())
            errors.push_back(c.error("platform", "expected the template its fallen platforms are made again from"));
    }
}

void registerCourseTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<CourseCheckpoint>("CourseCheckpoint");
    ContentValidators::add("course checkpoints", validateCheckpoints);
}

}  // namespace

MH_DECLARE_GAME(course) {
    GameModule& game = registry.game("course");
    game.about = "the obstacle course: platforms, blades and a sweeper to the finish";
    game.registerTypes = registerCourseTypes;
    game.generators = {"tools/levelgen/arena_scenes.py"};
    // Its first frames: stick, buttons and title drawn.
    game.screenshots.push_back({.name = "course",
                                .scene = "ObstacleCourse",
                                .seconds = 1.2,
                                .checks = {"--min-buttons", "2", "--label", "Course"}});
}

}  // namespace mh
