/*
 * Plays one level scene headless and reports how it ended. playLevelAs resets the input, seeds the
 * game, loads the scene and taps any start prompt, then steps frame by frame until an outcome, a
 * dead end or the time bound. For the naive player a RandomHand pushes input before each step,
 * drawing from its own generator, so its choices take nothing from the game's random sequence.
 */
#include "bots/level_players.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <random>

#include "bots/stick_finger.h"
#include "engine/core/camera.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_rect.h"

namespace mh {

namespace {

bool shown(Harness& h, const char* path) {
    const SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
}

// Takes the first active joystick the walk meets; later ones are passed over.
Joystick* findStick(Scene& scene) {
    Joystick* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (found || !o.activeInHierarchy()) return;
        if (auto* j = o.getComponent<Joystick>(); j && j->isActiveAndEnabled()) found = j;
    });
    return found;
}

// The naive player's hand: one gesture at a time, then a rest, each of a
// random length; the same seed makes the same gestures.
class RandomHand {
public:
    // The level is kept by reference and has to outlive the hand.
    RandomHand(const LevelScene& level, std::uint64_t seed, float frameTime)
        : level_(level), rng_(seed), frameTime_(frameTime) {}

    int actions() const { return actions_; }

    void beforeFrame(Harness& h) {
        // A rest of n makes the next n calls send nothing; whatever is pressed stays pressed
        // meanwhile.
        if (rest_ > 0) {
            --rest_;
            return;
        }
        switch (level_.hand) {
            case NaiveHand::Taps:
                Input::pushTap(aim(h, level_.targets));
                ++actions_;
                rest_ = frames(0.3, 1.2);
                break;
            case NaiveHand::Holds:
                if (down_) {
                    Input::pushPointerUp();
                } else {
                    Input::pushPointerDown(anywhere(h));
                    ++actions_;
                }
                down_ = !down_;
                // The same draw times both halves: how long the press is held, and the gap before
                // the next one.
                rest_ = frames(0.1, 2.0);
                break;
            case NaiveHand::Stick:
                stick(h);
                break;
            case NaiveHand::Drags:
                drag(h);
                break;
        }
    }

    void letGo() {
        if (finger_) finger_->lift();
        // The stick sets down_ as well, so the finger_ test leaves its release to the finger
        // alone.
        if (down_ && !finger_) Input::pushPointerUp();
        down_ = false;
    }

private:
    // The finger is made once and kept, pushed in a new direction each turn and lifted only by
    // letGo. While no joystick is active, the hand waits 0.2 s and looks again.
    void stick(Harness& h) {
        if (!finger_) {
            Joystick* j = findStick(h.scene());
            if (!j) {
                rest_ = frames(0.2, 0.2);
                return;
            }
            finger_.emplace(*j);
        }
        const double angle = uniform(0, 2 * std::numbers::pi), push = uniform(0.3, 1.0);
        finger_->push({static_cast<float>(std::cos(angle) * push), static_cast<float>(std::sin(angle) * push)});
        down_ = true;
        ++actions_;
        rest_ = frames(0.2, 1.5);
    }

    // Down on one thing, along to another over a few frames, up.
    void drag(Harness& h) {
        if (!down_) {
            from_ = aim(h, level_.targets);
            // Both ends are fixed at the press, so a target that moves during the drag is not
            // followed.
            to_ = aim(h, level_.dropTargets ? level_.dropTargets : level_.targets);
            Input::pushPointerDown(from_);
            down_ = true;
            step_ = 0;
            // The extra one keeps the division below from being by zero. At 60 frames a second
            // this gives 10 to 31 moves, the last exactly on to_, with the release one frame
            // later.
            steps_ = frames(0.15, 0.5) + 1;
            ++actions_;
            return;
        }
        if (++step_ <= steps_) {
            Input::pushPointerMove(lerp(from_, to_, static_cast<float>(step_) / steps_));
            return;
        }
        Input::pushPointerUp();
        down_ = false;
        rest_ = frames(0.2, 1.0);
    }

    // About four aims in five go to a listed target; the rest, and those where the list is empty,
    // go anywhere.
    Vec2 aim(Harness& h, std::vector<Vec2> (*targets)(Harness&)) {
        if (targets && uniform(0, 1) < 0.8) {
            const std::vector<Vec2> points = targets(h);
            if (!points.empty()) return points[rng_() % points.size()];
        }
        return anywhere(h);
    }

    // A point of the play field: not on a button (the pause, the way back
    // to the hub), which would leave the level rather than play it.
    Vec2 anywhere(Harness& h) {
        const Vec2 s = Input::screenSize();
        Vec2 p;
        // After 20 tries the last point is used, even if it lies on a button.
        for (int tries = 0; tries < 20; ++tries) {
            p = {static_cast<float>(uniform(0, s.x - 1)), static_cast<float>(uniform(0, s.y - 1))};
            const Component* top = UiSystem::receiverAt(h.scene(), p);
            if (!top || !top->object().getComponent<Button>()) break;
        }
        return p;
    }

    // The top 53 bits scaled by 2^-53 give a value from 0 up to but not including 1. Unlike the
    // standard distributions, this arithmetic is not left to the library, so a seed does not
    // depend on which one is used.
    double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
    int frames(double lo, double hi) { return static_cast<int>(std::lround(uniform(lo, hi) / frameTime_)); }

    const LevelScene& level_;
    std::mt19937_64 rng_;
    float frameTime_;
    int actions_ = 0, rest_ = 0, step_ = 0, steps_ = 0;
    bool down_ = false;
    Vec2 from_, to_;
    std::optional<StickFinger> finger_;
};

constexpr double kDeadEndLook = 0.5;  // game seconds between looks for a dead end

}  // namespace

int panelOutcome(Harness& h) {
    // Tested first, so a restart panel counts as a loss even when a winning panel is shown too.
    if (shown(h, "Canvas/LevelRestart")) return -1;
    if (shown(h, "Canvas/LevelComplete") || shown(h, "Canvas/EndPanel")) return 1;
    return 0;
}

bool onScreen(Vec3 world, Vec2& out) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vec3 p = camera->worldToScreenPoint(world);
    const Vec2 size = Input::screenSize();
    // The far edges are outside: on a screen 450 wide, x = 449.5 passes and 450 does not. When the
    // result is false, out is left as it was.
    if (p.z < 0 || p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) return false;
    out = p.xy();
    return true;
}

LevelRun playLevelAs(Harness& h, const LevelScene& level, LevelPlayer player, int number, std::uint64_t seed) {
    LevelRun run;
    // Saved across the reset, so the level plays on the size the caller chose.
    const Vec2 screen = Input::screenSize();
    Input::reset();
    Input::setScreenSize(screen);
    // This seeds only the game; the hand below takes seed in either case.
    Random::seed(level.seedWithLevel ? static_cast<std::uint64_t>(number) : seed);
    // Stored before the load, so the number is in place when the scene starts.
    if (!level.levelKey.empty()) h.prefs().setInt(level.levelKey, number);
    if (!h.loadScene(level.scene)) {
        run.problem = level.scene + " did not load";
        return run;
    }
    h.step(1);
    if (!level.startTap.empty()) {
        const SceneObject* band = h.find(level.startTap);
        const UiRect* rect = band ? band->getComponent<UiRect>() : nullptr;
        if (!rect) {
            run.problem = "no start prompt " + level.startTap;
            return run;
        }
        Input::pushTap(rect->rect().center());
        ++run.actions;
        h.step(1);
    }
    const auto outcome = [&] {
        const int o = panelOutcome(h);
        // A panel decides first; the level's own test is asked only while none is shown.
        return o != 0 || !level.outcome ? o : level.outcome(h);
    };
    RandomHand hand(level, seed, h.frameTime());
    double t = 0, nextLook = kDeadEndLook;
    int decided = 0;
    for (; t < level.bound && (decided = outcome()) == 0; t += h.frameTime()) {
        if (player == LevelPlayer::Naive) hand.beforeFrame(h);
        h.step(1);
        // Looked for every half second of game time rather than every frame; a non-empty answer
        // ends the run undecided.
        if (level.deadEnd && t >= nextLook) {
            nextLook += kDeadEndLook;
            run.deadEnd = level.deadEnd(h);
            if (!run.deadEnd.empty()) break;
        }
    }
    // Whatever is still pressed is released, and one more step lets the game take the release in.
    hand.letGo();
    h.step(1);
    run.decided = decided != 0;
    run.won = decided > 0;
    // A decided run reports the game's clock since the scene loaded; an undecided one reports the
    // time this loop counted.
    run.seconds = run.decided ? Time::timeSinceSceneLoad() : t;
    run.actions += hand.actions();
    return run;
}

}  // namespace mh
