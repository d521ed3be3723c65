#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void ParticleEffect::describe(TypeInfo<ParticleEffect>& t) {
    // A burst is drawn particle by particle: a count in the millions would
    // stall the frame (and burstMax + 1 overflow at the int's end).
    t.field("burstMin", &ParticleEffect::burstMin, Sign::NotNegative, kMaxBurst);
    t.field("burstMax", &ParticleEffect::burstMax, Sign::NotNegative, kMaxBurst);
    t.rule("burstMin", [](const ParticleEffect& e) {
        return e.burstMin > e.burstMax ? "burstMin " + std::to_string(e.burstMin) + " is above burstMax " +
                                             std::to_string(e.burstMax)
                                       : std::string();
    });
    t.field("lifetime", &ParticleEffect::lifetime, Sign::NotNegative);
    t.field("color", &ParticleEffect::color);
    t.field("playOnStart", &ParticleEffect::playOnStart);
    t.field("overUi", &ParticleEffect::overUi);
    t.field("size", &ParticleEffect::size, Sign::NotNegative, 100);
    t.field("speed", &ParticleEffect::speed, Sign::NotNegative, 100);
    t.method("Play", &ParticleEffect::play);
    t.method("Stop", &ParticleEffect::stop);
}

void ParticleEffect::play() {
    // Random::range's upper end is exclusive; the burst's range includes burstMax.
    emit(Random::range(burstMin, burstMax + 1));
}

void ParticleEffect::emit(int count) {
    bursts_.push_back(std::clamp(count, 0, kMaxBurst));
    // The frame clock, not the physics one: a burst started in a trigger
    // step and read in a frame step must agree on when it began.
    playedAt_ = Time::timePrecise();
    playing_ = true;
}

void ParticleEffect::stop() {
    playing_ = false;
}

bool ParticleEffect::isPlaying() const {
    return playing_ && Time::timePrecise() - playedAt_ < lifetime;
}

void ParticleEffect::onEnable() {
    if (playOnStart) play();
}

void ParticleEffect::onDisable() {
    stop();
}

void ParticleEffect::dumpState(nlohmann::json& out) const {
    out["particles"] = burstCount();
    out["particleCounts"] = bursts_;
    out["particlesPlaying"] = isPlaying();
}

}  // namespace mh
