// The obstacle course as `minihaul levels` plays it: idle never touches the
// stick; naive pushes it a random way for random spells; the expert is the
// course bot. The finish wins; each fall (a kill zone) costs a life and the
// last one loses, and so does the clock running out, which is how doing
// nothing loses (the course's time limit is inside the bound).
#include "bots/level_players.h"
#include "engine/runtime/harness.h"
#include "games/course/course_bot.h"
#include "games/registry.h"

namespace mh {

namespace {

constexpr double kBound = 160;  // past the course's time limit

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
    registry.addLevels("course", {.name = "course", .canLose = true, .idleLoses = true, .bound = kBound, .play = playCourseAs});
}

}  // namespace mh
