#pragma once
// A parking spot. When its own truck (the collider whose object has the
// name of targetTruck) enters the spot, it tells the level manager, shows
// its full frame and sets off its confetti; any other collider is ignored.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace mh {

template <class C>
class TypeInfo;
class Collider;

class ParkTruck final : public Component {
public:
    static void describe(TypeInfo<ParkTruck>& t);

    // Process-wide: a truck has parked in its own spot.
    static inline Event OnGameOver;

    void ExplodeFinish();
    SceneObject* truck() const { return targetTruck.get(); }
    bool filled() const { return filled_; }

private:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    Ref<SceneObject> targetTruck;
    Ref<SceneObject> frameFull;
    std::vector<Ref<SceneObject>> confettiExplosion;
    // A truck that leaves its spot and comes back is counted once, or the
    // manager's count would pass the number of trucks and the level could
    // never end.
    bool filled_ = false;
};

}  // namespace mh
