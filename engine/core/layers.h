#pragma once
// Named layers (0-31), for ray-cast masks and collision filtering.
#include <string>
#include <string_view>

namespace mh {

class Layers {
public:
    static int index(std::string_view name);  // -1 when unknown
    static int builtInIndex(std::string_view name);  // the engine's own (0-7), or -1
    static const std::string& name(int index);
    static void define(std::string_view name, int index);
    static unsigned mask(std::string_view name);
};

}  // namespace mh
