/*
 * Flips two flags of one rigid body: onStart makes it kinematic with collisions on, and the
 * player's entry reverses both.
 */
#include "games/runner/trek_obstr_contakt.h"
#include "engine/data/registry.h"

namespace mh {

void TrekObstrContakt::describe(TypeInfo<TrekObstrContakt>& t) {
    t.field("_rigidbodyTrek", &TrekObstrContakt::_rigidbodyTrek);
}

void TrekObstrContakt::onStart() {
    // Replaces any reference set by scene data with the body on this object; without one, the
    // trigger does nothing.
    _rigidbodyTrek = getComponent<RigidBody>();
    if (!_rigidbodyTrek) return;
    _rigidbodyTrek->isKinematic = true;
    _rigidbodyTrek->detectCollisions = true;
}

void TrekObstrContakt::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player") || !_rigidbodyTrek) return;
    _rigidbodyTrek->isKinematic = false;
    _rigidbodyTrek->detectCollisions = false;
}

}  // namespace mh
