#pragma once
// The tappable road tiles. Each turns a quarter turn per tap; the route
// tiles (RoadRotation: right in one orientation, RoadRotationLine: a
// straight, right in two opposite ones) tell the level controller when they
// come right or go wrong; RoadRotationNo is off the route and only turns.
// The three classes differ only by a row of kRoadTileKinds.
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;
class ControllerGame4;

struct RoadTileKind {
    std::string_view type;  // the registered class name
    bool counted;           // a route tile: reports to the route count
    bool straight;          // right at 0 and 180 (180 folds onto 0); else right at 0 only
};

inline constexpr RoadTileKind kRoadTileKinds[] = {
    {"RoadRotation", true, false},
    {"RoadRotationLine", true, true},
    {"RoadRotationNo", false, false},
};

class RoadTile : public Component {
public:
    const RoadTileKind& kind() const { return kind_; }
    // Whether this tile is included in the route count now.
    bool counted() const { return _cauntMinus; }
    // The start turns; the draw takes the first two only, so 270 is never used.
    const std::array<int, 3>& startTurns() const { return rotetitRoad; }

protected:
    explicit RoadTile(const RoadTileKind& kind) : kind_(kind) {}
    void onStart() override;
    void onClick() override;

private:
    void startTurn();
    // The snap of a tap: a one-way tile below 90 goes to exactly 0, a
    // straight at exactly 180 folds onto 0.
    void snap();
    void reportIfRight();

    const RoadTileKind& kind_;
    std::array<int, 3> rotetitRoad{90, 180, 270};  // plain spelling: rotateRoad
    Ref<ControllerGame4> _controllerGame8;
    // The counted flag (_cauntMinusLine on the straight tile): every
    // decrement follows an increment of the same tile.
    bool _cauntMinus = false;  // plain spelling: _countMinus (and _countMinusLine)
};

template <std::size_t Row>
class RoadTileOf final : public RoadTile {
public:
    static_assert(Row < std::size(kRoadTileKinds));
    static constexpr const RoadTileKind& kKind = kRoadTileKinds[Row];
    RoadTileOf() : RoadTile(kKind) {}
    static void describe(TypeInfo<RoadTileOf>&) {}
};

using RoadRotation = RoadTileOf<0>;
using RoadRotationLine = RoadTileOf<1>;
using RoadRotationNo = RoadTileOf<2>;

void registerRoadTiles();

}  // namespace mh
