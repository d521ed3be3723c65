/*
 * Turns emitted bursts into particles that can be drawn. observe must run first each frame: it
 * compares each live effect's burst count with the number already taken, records new bursts with
 * their place, time and seed, and drops finished ones. collect and overUiCards then read those
 * records without changing them and compute each particle afresh from its seed, index and age, so
 * no per-particle state is kept.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"

namespace mh {

namespace {

constexpr int kMaxParticlesPerBurst = 400;
constexpr float kGravity = -6.0f;

// A small integer hash: the same seed and index always give the same particle.
float hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the result can be 0 but never 1.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace

ParticleSprite particleAt(std::uint32_t seed, int index, float age, float lifetime, Vec3 origin, Color base,
                          float sizeScale, float speedScale) {
    auto ui = static_cast<std::uint32_t>(index);
    auto r = [&](std::uint32_t k) { return hash01(seed * 0x9E3779B9U + ui * 0x85EBCA6BU + k * 0xC2B2AE35U); };
    // A spray biased upwards, like confetti thrown from a point.
    float yaw = r(1) * 2 * kPi;
    // up stays between 0.35 and 1, and side completes a unit vector (0.6 gives 0.8), so speed
    // alone sets how fast the particle leaves.
    float up = 0.35f + 0.65f * r(2);
    float side = std::sqrt(std::max(0.0f, 1 - up * up));
    float speed = (3.0f + 3.0f * r(3)) * speedScale;
    Vec3 v{std::cos(yaw) * side * speed, up * speed, std::sin(yaw) * side * speed};
    Vec3 p = origin + v * age + Vec3{0, 0.5f * kGravity * age * age, 0};
    // A lifetime of zero or less counts as spent, which makes the particle fully transparent.
    float life = lifetime > 0 ? clamp01(age / lifetime) : 1;
    // Confetti: the effect's colour with a little spread of hue per particle.
    float jitter = 0.75f + 0.5f * r(4);
    Color c{clamp01(base.r * jitter), clamp01(base.g * (1.5f - jitter + 0.25f)), clamp01(base.b * (0.5f + r(5))),
            base.a * (1 - life * life)};
    return {p, (0.12f + 0.1f * r(6)) * (1 - 0.5f * life) * sizeScale, c};
}

void ParticleTracker::observe(const Scene& scene, double now) {
    std::erase_if(effects_, [](const Seen& s) { return !s.effect; });
    for (Component* c : scene.liveComponents()) {
        auto* fx = dynamic_cast<ParticleEffect*>(c);
        if (!fx) continue;
        auto it = std::find_if(effects_.begin(), effects_.end(), [&](const Seen& s) { return s.effect.get() == fx; });
        if (it == effects_.end()) {
            effects_.push_back({Ref<ParticleEffect>(fx), 0});
            // push_back may move the storage, so the iterator is taken again.
            it = effects_.end() - 1;
        }
        // Catches up on the bursts since the last call; a newly seen effect starts from 0, so its
        // earlier bursts begin now too. The position is stored once, so a burst stays put when its
        // effect moves.
        while (it->bursts < fx->burstCount()) {
            int count = std::clamp(fx->bursts()[static_cast<std::size_t>(it->bursts)], 0, kMaxParticlesPerBurst);
            bursts_.push_back({Ref<ParticleEffect>(fx), fx->transform().position(), now, count, nextSeed_++});
            ++it->bursts;
        }
    }
    std::erase_if(bursts_, [&](const Burst& b) {
        return !b.effect || !b.effect->isActiveAndEnabled() || now - b.start > b.effect->lifetime;
    });
}

std::vector<ScreenCard> ParticleTracker::overUiCards(double now, const Camera& camera) const {
    std::vector<ParticleSprite> sprites;
    collect(now, sprites, true);
    std::vector<ScreenCard> cards;
    const Vec3 right = camera.transform().right();
    for (const auto& p : sprites) {
        // Projects the particle's left and right edges; their horizontal distance sets both sides
        // of the square, so edges at x 100 and 110 give a card 10 pixels wide and high.
        const Vec2 a = camera.worldToScreenPoint(p.position - right * (p.size / 2)).xy();
        const Vec2 b = camera.worldToScreenPoint(p.position + right * (p.size / 2)).xy();
        const Vec2 c = (a + b) * 0.5f;
        const float half = std::fabs(b.x - a.x) / 2;
        cards.push_back({{c.x - half, c.y - half}, {c.x + half, c.y + half}, p.color});
    }
    return cards;
}

void ParticleTracker::collect(double now, std::vector<ParticleSprite>& out, bool overUi) const {
    for (const Burst& b : bursts_) {
        if (!b.effect || !b.effect->isPlaying() || b.effect->overUi != overUi) continue;
        auto age = static_cast<float>(now - b.start);
        for (int i = 0; i < b.count; ++i)
            out.push_back(particleAt(b.seed, i, age, b.effect->lifetime, b.origin, b.effect->color, b.effect->size,
                                     b.effect->speed));
    }
}

}  // namespace mh
