#pragma once
// The contact handler on every hazard: anything but the boundary and other
// hazards that enters it dies with it; the ship's death is reported as game
// over, and every such hit scores, the ship's included.
#include "engine/core/component.h"
#include "engine/data/scene_data.h"

namespace mh {

template <class C>
class TypeInfo;
class Done_GameController;

class Done_DestroyByContact final : public Component {
public:
    static void describe(TypeInfo<Done_DestroyByContact>& t);

    int points() const { return scoreValue; }

private:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    Template explosion;
    Template playerExplosion;
    int scoreValue = 0;
    Ref<Done_GameController> gameController;
};

}  // namespace mh
