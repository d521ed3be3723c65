#pragma once
// Moves the particles that ParticleEffect only counts. The effect says how
// many each burst emitted; this keeps, for every burst it has seen, where and
// when it began, and places each particle from that alone (a seeded spray
// under gravity), so a frame drawn at time T looks the same however many
// frames led up to it.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace mh {

class Camera;
class ParticleEffect;
class Scene;

struct ParticleSprite {
    Vec3 position;
    float size;  // world units
    Color color;
};

// Particle `index` of a burst `age` seconds old with this seed; `lifetime`
// fades and shrinks it towards the end; `sizeScale` and `speedScale` are the
// effect's own.
ParticleSprite particleAt(std::uint32_t seed, int index, float age, float lifetime, Vec3 origin, Color base,
                          float sizeScale = 1, float speedScale = 1);

// A particle drawn flat on the screen: its square in pixels.
struct ScreenCard {
    Vec2 min, max;
    Color color;
};

class ParticleTracker {
public:
    // Call once a frame, after the engine's frame: notices new bursts.
    void observe(const Scene& scene, double now);
    // Every live particle at `now` of the effects drawn in the world (or,
    // with overUi, of those drawn over the UI).
    void collect(double now, std::vector<ParticleSprite>& out, bool overUi = false) const;
    // The overUi particles at `now`, where `camera` shows them on the screen.
    std::vector<ScreenCard> overUiCards(double now, const Camera& camera) const;
    void clear() {
        bursts_.clear();
        effects_.clear();
    }
    std::size_t activeBursts() const { return bursts_.size(); }

private:
    struct Burst {
        Ref<ParticleEffect> effect;
        Vec3 origin;
        double start;
        int count;
        std::uint32_t seed;
    };
    struct Seen {
        Ref<ParticleEffect> effect;
        int bursts;
    };
    std::vector<Burst> bursts_;
    std::vector<Seen> effects_;
    std::uint32_t nextSeed_ = 1;
};

}  // namespace mh
