#pragma once
// A kill zone: the player (tag "Player") entering it goes back to its last
// checkpoint through the character kit.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class KillZone final : public Component {
public:
    static void describe(TypeInfo<KillZone>& t);

private:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace mh
