/*
 * Maps layer names to slots 0-31 through one process-wide table, seeded with the built-in names
 * and changed by define(). Lookups scan upward, so a name held by two slots resolves to the lower
 * one.
 */
#include "engine/core/layers.h"

#include <array>

namespace mh {

namespace {
std::array<std::string, 32> builtIn() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& table() {
    static std::array<std::string, 32> t = builtIn();
    return t;
}
}  // namespace

// Reads its own copy of the built-in names, so define() on slot 4 leaves the answer for "Water" at
// 4.
int Layers::builtInIndex(std::string_view name) {
    static const std::array<std::string, 32> engine = builtIn();
    for (int i = 0; i < 8; ++i)
        if (!name.empty() && engine[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

int Layers::index(std::string_view name) {
    // Unset slots hold empty strings; without this an empty name would match slot 3 of the initial
    // table.
    if (name.empty()) return -1;
    auto& t = table();
    for (int i = 0; i < 32; ++i)
        if (t[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::name(int index) {
    static const std::string none;
    if (index < 0 || index > 31) return none;
    return table()[static_cast<std::size_t>(index)];
}

void Layers::define(std::string_view name, int index) {
    if (index >= 0 && index < 32) table()[static_cast<std::size_t>(index)] = std::string(name);
}

// "Water" in slot 4 gives 1u << 4 = 16; an unknown name gives 0, no bits.
unsigned Layers::mask(std::string_view name) {
    int i = index(name);
    return i < 0 ? 0u : (1u << i);
}

}  // namespace mh
