#pragma once
// How a tapped road tile moves: its turn is at once as far as the rules are
// concerned (the route count reads the tile's own yaw), but what the player
// sees, the tile's children, swings there over `turnTime`, and a tile that
// comes right flashes towards `flashColor` as it snaps into place. The
// children are handed back their exact places and colours at the end, so a
// settled tile is the same as one that never moved.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/fx/fx.h"

namespace mh {

class RoadTile;

class TileTurnMotion final : public Component {
public:
    static void describe(TypeInfo<TileTurnMotion>& t);

    bool moving() const { return turnLeft_ != 0 || flashAge_ >= 0; }

    float turnTime = 0.18f;   // seconds for the swing
    float flashTime = 0.35f;  // seconds for the flash to fade
    Color flashColor{1, 0.95f, 0.6f, 1};
    float flashStrength = 0.7f;  // 0: no flash; 1: the full flash colour at first

private:
    void onStart() override;
    void onClick() override;
    void onLateFrame() override;
    void showTurn(float degrees);
    void showFlash(float amount);
    void settle();

    struct Piece {
        Ref<SceneObject> object;
        Vec3 position;
        Quat rotation;
    };
    struct Paint {
        Ref<Shape> shape;
        Color color;
    };
    Ref<RoadTile> tile_;
    std::vector<Piece> pieces_;
    std::vector<Paint> paints_;
    float lastYaw_ = 0;
    bool wasCounted_ = false;
    float turnLeft_ = 0;  // degrees the children still lag behind the tile
    float turnFrom_ = 0;  // the lag when this swing began
    double turnStart_ = 0;
    double flashStart_ = 0;
    float flashAge_ = -1;  // below 0: no flash
};

void registerTileTurnMotion();

}  // namespace mh
