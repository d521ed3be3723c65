#include "props/player.h"

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace mh {

void Player::describe(TypeInfo<Player>& t) {
    t.field("speed", &Player::speed);
}

void Player::onFrame() {
    const float h = Input::axis("Horizontal");
    const float v = Input::axis("Vertical");
    // Each axis on its own: both at 1 walk diagonally at about 1.41 x speed.
    const float step = speed * Time::deltaTime();
    transform().setPosition(transform().position() + Vec3{h * step, 0, v * step});
}

}  // namespace mh
