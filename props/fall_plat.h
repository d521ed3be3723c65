#pragma once
// A platform that goes `fallTime` seconds after the player (tag "Player")
// steps on it. Every entry starts its own countdown; the first to run out
// removes the platform and the rest end with it.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class FallPlat final : public Component {
public:
    static void describe(TypeInfo<FallPlat>& t);

    float fallTime = 0.5f;

private:
    void onTriggerEnter(Collider& other) override;
    Routine Fall(float time);
};

}  // namespace mh
