#include "engine/fx/particle_effect.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void ParticleEffect::describe(TypeInfo<ParticleEffect>& t) {
    t.field("burstMin", &ParticleEffect::burstMin);
    t.field("burstMax", &ParticleEffect::burstMax);
    t.field("lifetime", &ParticleEffect::lifetime);
    t.field("color", &ParticleEffect::color);
    t.field("playOnStart", &ParticleEffect::playOnStart);
    t.field("overUi", &ParticleEffect::overUi);
    t.method("Play", &ParticleEffect::play);
    t.method("Stop", &ParticleEffect::stop);
}

void ParticleEffect::play() {
    // Random::range's upper end is exclusive; the burst's range includes burstMax.
    bursts_.push_back(Random::range(burstMin, burstMax + 1));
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
