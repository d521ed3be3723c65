#include "games/arena/bullet.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"

namespace mh::Tovrik {

void Bullet::describe(TypeInfo<Bullet>& t) {
    t.field("privateMove", &Bullet::privateMove);
    t.field("shootDir", &Bullet::shootDir);
    t.field("moveSpeed", &Bullet::moveSpeed);
    t.field("destorySec", &Bullet::destorySec);
    t.field("exp", &Bullet::exp);
    t.method("DestoryCount", &Bullet::DestoryCount);
}

void Bullet::onFrame() {
    const float dt = Time::deltaTime();
    if (privateMove) transform().setPosition(transform().position() + shootDir * (moveSpeed * dt));
    // After its first frame every bullet heads up the arena (+z), at twice moveSpeed.
    shootDir = {0, 0, 2};
    DestoryCount();
}

void Bullet::DestoryCount() {
    if (destorySec > 0)
        destorySec -= Time::deltaTime();
    else
        destroy(&object());
}

void Bullet::onContactBegin(const Contact&) {
    // A second contact in the same step must not burst it twice.
    if (object().destroyRequested()) return;
    if (exp) instantiate(exp, transform().position(), Quat::identity());
    destroy(&object());
}

}  // namespace mh::Tovrik
