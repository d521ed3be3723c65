/*
 * Produces the numbers behind Random from four shared words of state: next advances them, and the
 * integer, float and vector draws are built on it. The state starts from fixed constants, so
 * results repeat even without a seed call. Some draws retry, so the amount of the sequence one
 * call uses can vary.
 */
#include "engine/core/random.h"

#include <cmath>

namespace mh {

namespace {
// xoshiro128**: small state, good statistics, the same on every platform.
std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x01234567u};

// k must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::seed(std::uint64_t seed) {
    // splitmix advances seed by reference, so the two calls give different words. Nearby seeds
    // still start from well-mixed states.
    std::uint64_t a = splitmix(seed), b = splitmix(seed);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
    // All zeros is a fixed point of the xor and shift steps in next, which would then return 0
    // forever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotl(state[3], 11);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because the distance between two ints can exceed the int range.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased for any span.
    std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // Drops the few low values that would favour some results. For range(5, 8) the span is 3
        // and the threshold (2^32 - 3) % 3 = 1, so only low == 0 is redrawn. The threshold is
        // below span, so the outer test skips the division in the common case.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 come out.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Draws from the enclosing cube and keeps points within the sphere, about 52% of them,
        // which leaves the density even.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = p.length();
        // Very short vectors are redrawn, as dividing by a length near zero would lose the
        // direction's precision.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace mh
