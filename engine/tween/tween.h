#pragma once
// Tweens: a value moved over time by an easing curve, advanced once a frame
// by the TweenSystem (after the late frame steps). The common one moves a
// UiRect's anchored position:
//
//   tweenAnchoredPosition(*hand, {x, y}, 0.6f)
//       .setEase(Ease::InBack)
//       .setLoops(4, LoopType::Yoyo)
//       .onComplete([this] { KillHand(); });
//
// Rules (docs/ui.md):
// - A tween first advances in the frame after the one it was made in, by
//   that frame's time; a delay counts from there. The start value is read
//   when the delay is over, so it starts from wherever the rect is then.
// - Loops count one-way legs: setLoops(2, Yoyo) goes there and back,
//   setLoops(3, Yoyo) ends at the target; Restart jumps back to the start
//   value before each leg. -1 loops for ever; 0 or 1 is one leg. A Yoyo leg
//   back is the leg forward played backwards in time, easing included.
// - When the last leg ends the value lands exactly on its end, then the
//   completion callback runs, once.
// - A tween goes with its target: once the rect (or its object) is
//   destroyed it stops without a callback. A scene load drops all tweens.
// - A finished tween is freed. Keep a Ref<Tween> to look at one later; it
//   reads empty once the tween is gone.
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace mh {

class UiRect;

enum class LoopType { Restart, Yoyo };

class Tween final : public Handled {
public:
    Tween& setDelay(float seconds);
    Tween& setEase(Ease ease);
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> callback);

    // Stops the tween where it is. With complete, it first jumps to its end
    // and runs the completion callback.
    void kill(bool complete = false);
    bool isActive() const { return active_; }

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    // Seconds advanced so far, the delay included.
    double elapsed() const { return elapsed_; }

    // For the module: a tween of `owner` that reads its start with `begin`
    // and shows eased progress (which the back curves take outside 0-1)
    // with `apply`. Use the tweenXxx functions instead.
    Tween(Component& owner, float duration, std::function<void()> begin, std::function<void(float)> apply);

private:
    friend class TweenSystem;
    void advance(double dt);
    void finish();
    int legs() const { return loops_ == -1 ? -1 : (loops_ < 1 ? 1 : loops_); }

    Ref<Component> owner_;
    std::function<void()> begin_;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
    float duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    // The default curve of the well-known tweening library, so code written
    // against it moves the same way.
    Ease ease_ = Ease::OutQuad;
    double createdAt_ = 0;
    double elapsed_ = 0;
    bool begun_ = false;
    bool active_ = true;
};

// Moves the rect's anchored position from where it is to `target` in
// `duration` seconds (no snapping to whole units).
Tween& tweenAnchoredPosition(UiRect& rect, Vec2 target, float duration);
// Moves a float from `from` to `to`, handing each value to `setter`; it
// lives as long as `owner` (the component whose value it is).
Tween& tweenFloat(Component& owner, float from, float to, float duration, std::function<void(float)> setter);
// Kills every tween of this component (no callbacks). Returns how many.
int killTweensOf(const Component& owner);

class TweenSystem final : public EngineSystem {
public:
    Tween& add(std::unique_ptr<Tween> tween);
    int killTweensOf(const Component& owner);
    std::size_t activeCount() const;

    void afterFrame(float dt) override;
    void sceneUnloading(Scene&) override;

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool advancing_ = false;
};

// Registers the Ease and LoopType names for components' scene data.
void registerTweenTypes();

}  // namespace mh
