#pragma once
// A bouncer: the player (tag "Player") that touches it is thrown back along
// the contact normal, through the character kit's hit reaction.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh {

class Bounce final : public Component {
public:
    static void describe(TypeInfo<Bounce>& t);
    Vec3 lastHitDir() const { return hitDir; }

    float force = 10;       // units per second of the throw
    float stunTime = 0.5f;  // seconds the throw takes to die away

private:
    void onContactBegin(const Contact& contact) override;

    Vec3 hitDir;  // normal of the last contact with the player
};

}  // namespace mh
