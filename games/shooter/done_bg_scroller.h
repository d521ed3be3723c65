#pragma once
// The scrolling background: moves along the world's +z at `scrollSpeed`
// from where it started and jumps back one tile length each time it has
// moved `tileSizeZ`, so a field of two identical tiles loops seamlessly.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_BGScroller final : public Component {
public:
    static void describe(TypeInfo<Done_BGScroller>& t);

    // The repeat of t over the tile length, within [0, tile] for any sign of t.
    static float scrollOffset(double t, float tileSizeZ);

private:
    void onStart() override;
    void onFrame() override;

    float scrollSpeed = 0;
    float tileSizeZ = 0;
    Vec3 startPosition;
};

}  // namespace mh
