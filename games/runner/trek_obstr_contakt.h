#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/physics.h"

namespace mh {

// Stands still and blocks until the car enters its trigger; then it is
// handed to physics and passes through everything.
class TrekObstrContakt final : public Component {  // plain spelling: TrackObstacleContact
public:
    static void describe(TypeInfo<TrekObstrContakt>& t);
    Ref<RigidBody> _rigidbodyTrek;  // plain spelling: _rigidbodyTrack

private:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace mh
