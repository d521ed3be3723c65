#pragma once
// A burst of particles. Nothing here moves particles (the renderer will);
// what game code and tests see is how many each burst emitted and whether
// the effect is still playing.
//
// Each play() emits one burst of Random::range(burstMin, burstMax + 1)
// particles, both ends included, and keeps the effect playing for
// `lifetime` seconds of game time. With playOnStart, enabling the component
// plays it — its object's first activation and every later one, so an effect
// object that is switched off and on again bursts again. Disabling stops it.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class ParticleEffect final : public Component {
public:
    static void describe(TypeInfo<ParticleEffect>& t);

    void play();
    // A burst of exactly `count` particles. It draws no random number, so an
    // effect added for show leaves the game's random sequence as it was.
    void emit(int count);
    void stop();
    bool isPlaying() const;
    // Every burst's particle count since the component was made, in order.
    const std::vector<int>& bursts() const { return bursts_; }
    int burstCount() const { return static_cast<int>(bursts_.size()); }

    // State dump: "particles" (bursts so far), "particleCounts" (each
    // burst's count) and "particlesPlaying".
    void dumpState(nlohmann::json& out) const override;

    // The range of the (first and only) burst, both ends included.
    static constexpr int kMaxBurst = 10000;
    int burstMin = 10;
    int burstMax = 10;
    float lifetime = 1;  // seconds a burst keeps the effect playing
    Color color;
    bool playOnStart = false;
    // Drawn over the UI (confetti over a level-end panel's dim) instead of in the world.
    bool overUi = false;
    // Scales of each particle's size and of the spray's speed: debris is
    // larger and flies further than confetti.
    float size = 1;
    float speed = 1;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<int> bursts_;
    double playedAt_ = 0;
    bool playing_ = false;
};

}  // namespace mh
