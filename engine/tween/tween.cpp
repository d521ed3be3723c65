#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_rect.h"

namespace mh {

namespace {
// Frame times are sums of floats: a 0.5 s tween at 1/60 s a frame must end
// on frame 30, not 31.
constexpr double kEpsilon = 1e-6;
}  // namespace

Tween::Tween(Component& owner, float duration, std::function<void()> begin, std::function<void(float)> apply)
    : owner_(&owner),
      begin_(std::move(begin)),
      apply_(std::move(apply)),
      duration_(duration > 0 ? duration : 0),
      createdAt_(Clock::get().time) {}

Tween& Tween::setDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : count;
    loopType_ = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::kill(bool complete) {
    if (!active_) return;
    if (complete && legs() != -1 && owner_) {
        if (!begun_) {
            begun_ = true;
            if (begin_) begin_();
        }
        finish();
        return;
    }
    active_ = false;
}

void Tween::finish() {
    active_ = false;
    // A yoyo with an even number of legs ends where it began.
    const bool backAtStart = loopType_ == LoopType::Yoyo && legs() % 2 == 0;
    if (apply_) apply_(backAtStart ? 0.0f : 1.0f);
    if (onComplete_) {
        // Moved out first: the callback may destroy whatever holds this tween.
        std::function<void()> done = std::move(onComplete_);
        onComplete_ = nullptr;
        done();
    }
}

void Tween::advance(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kEpsilon < delay_) return;
    if (!begun_) {
        begun_ = true;
        if (begin_) begin_();
    }
    const double played = std::max(0.0, elapsed_ - delay_);
    const int n = legs();
    if (duration_ <= 0 || (n != -1 && played + kEpsilon >= static_cast<double>(n) * duration_)) {
        finish();
        return;
    }
    const double leg = std::floor(played / duration_);
    const float t = static_cast<float>((played - leg * duration_) / duration_);
    const bool backwards = loopType_ == LoopType::Yoyo && static_cast<long long>(leg) % 2 == 1;
    if (apply_) apply_(evaluateEase(ease_, backwards ? 1 - t : t));
}

// ---------------------------------------------------------------------------

Tween& TweenSystem::add(std::unique_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

int TweenSystem::killTweensOf(const Component& owner) {
    int n = 0;
    for (auto& t : tweens_)
        if (t->active_ && t->owner_.get() == &owner) {
            t->active_ = false;
            ++n;
        }
    return n;
}

std::size_t TweenSystem::activeCount() const {
    std::size_t n = 0;
    for (const auto& t : tweens_)
        if (t->active_ && t->owner_) ++n;
    return n;
}

void TweenSystem::sceneUnloading(Scene&) {
    // A callback that loads a scene at once must not pull the list from
    // under the pass that called it; the pass sweeps them instead.
    if (advancing_) {
        for (auto& t : tweens_) t->active_ = false;
        return;
    }
    tweens_.clear();
}

void TweenSystem::afterFrame(float dt) {
    const double now = Clock::get().time;
    advancing_ = true;
    // By index, over the tweens that exist now: a callback may start new
    // ones, which wait for the next frame anyway.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (!t.active_) continue;
        const Component* owner = t.owner_.get();
        if (!owner || owner->object().destroyRequested()) {
            t.active_ = false;
            continue;
        }
        if (t.createdAt_ >= now) continue;  // made this frame: it starts in the next
        t.advance(dt);
    }
    advancing_ = false;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->active_; });
}

namespace {

Tween& addTween(std::unique_ptr<Tween> tween) {
    Engine* e = Engine::currentOrNull();
    TweenSystem* s = e ? e->system<TweenSystem>() : nullptr;
    if (s) return s->add(std::move(tween));
    // Nothing would ever advance it; hand back a dead tween rather than crash.
    Log::error("tween: no tween system is installed; the tween does nothing");
    // Kept for good (never freed): a caller may still hold the reference.
    Tween* orphan = tween.release();
    orphan->kill();
    return *orphan;
}

}  // namespace

Tween& tweenAnchoredPosition(UiRect& rect, Vec2 target, float duration) {
    Ref<UiRect> r(&rect);
    auto from = std::make_shared<Vec2>(rect.anchoredPosition());
    auto begin = [r, from] {
        if (r) *from = r->anchoredPosition();
    };
    auto apply = [r, from, target](float k) {
        if (r) r->setAnchoredPosition(*from + (target - *from) * k);
    };
    return addTween(std::make_unique<Tween>(rect, duration, begin, apply));
}

Tween& tweenFloat(Component& owner, float from, float to, float duration, std::function<void(float)> setter) {
    auto apply = [from, to, setter = std::move(setter)](float k) {
        if (setter) setter(from + (to - from) * k);
    };
    return addTween(std::make_unique<Tween>(owner, duration, nullptr, std::move(apply)));
}

int killTweensOf(const Component& owner) {
    Engine* e = Engine::currentOrNull();
    TweenSystem* s = e ? e->system<TweenSystem>() : nullptr;
    return s ? s->killTweensOf(owner) : 0;
}

void registerTweenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerEnum<Ease>({{"Linear", Ease::Linear},
                        {"InSine", Ease::InSine},
                        {"OutSine", Ease::OutSine},
                        {"InOutSine", Ease::InOutSine},
                        {"InQuad", Ease::InQuad},
                        {"OutQuad", Ease::OutQuad},
                        {"InOutQuad", Ease::InOutQuad},
                        {"InCubic", Ease::InCubic},
                        {"OutCubic", Ease::OutCubic},
                        {"InOutCubic", Ease::InOutCubic},
                        {"InBack", Ease::InBack},
                        {"OutBack", Ease::OutBack},
                        {"InOutBack", Ease::InOutBack}});
    registerEnum<LoopType>({{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
}

}  // namespace mh
