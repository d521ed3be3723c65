// The obstacle course as `minihaul levels` plays it: idle never touches the
// stick; naive pushes it a random way for random spells; the expert is the
// course bot. A kill zone sends the walker back to its checkpoint, so only
// the finish decides the course.
#include "bots/level_players.h"
#include "engine/runtime/harness.h"
#include "games/course/course_bot.h"
#include "games/registry.h"

namespace mh {

namespace {

constexpr double kBound = 120;  // the bot's own bound

LevelRun playCourseAs(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = "ObstacleCourse", .hand = NaiveHand::Stick, .bound = kBound};
        return playLevelAs(h, scene, player, level, seed);
    }
    const CourseBotRun r = playCourse(h);
    return {.decided = r.won, .won = r.won, .actions = 1, .seconds = r.seconds, .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(course) {
    registry.addLevels("course", {.name = "course", .canLose = false, .bound = kBound, .play = playCourseAs});
}

}  // namespace mh
