#include "games/planet/planeta_player_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace mh {

void Planeta_PlayerController::describe(TypeInfo<Planeta_PlayerController>& t) {
    t.field("speedY", &Planeta_PlayerController::speedY);
    t.field("speedForward", &Planeta_PlayerController::speedForward);
    t.field("tilt", &Planeta_PlayerController::tilt);
    t.field("yMin", &Planeta_PlayerController::yMin);
    t.field("yMax", &Planeta_PlayerController::yMax);
    t.field("zMin", &Planeta_PlayerController::zMin);
    t.field("zMax", &Planeta_PlayerController::zMax);
    t.field("joystickPlayer", &Planeta_PlayerController::joystickPlayer);
    t.field("tailLightL", &Planeta_PlayerController::tailLightL);
    t.field("tailLightR", &Planeta_PlayerController::tailLightR);
    t.field("stopGame", &Planeta_PlayerController::stopGame);
    t.field("nextFire", &Planeta_PlayerController::nextFire);
    t.method("Movement", &Planeta_PlayerController::Movement);
}

void Planeta_PlayerController::onStart() {
    rbPlayer = getComponent<RigidBody>();
    if (!rbPlayer) Log::debug("Planeta_PlayerController: the flyer has no rigid body");
    stopGame = false;
}

void Planeta_PlayerController::onPhysicsStep() {
    Movement();
}

void Planeta_PlayerController::Movement() {
    if (stopGame || !rbPlayer) return;
    if (!joystickPlayer && !saidNoStick_) {
        // Without a stick the flyer reads a centred one: it stays where it is.
        Log::debug("Planeta_PlayerController: no joystickPlayer; the stick reads centred");
        saidNoStick_ = true;
    }
    const float v = joystickPlayer ? joystickPlayer->vertical() : 0.0f;
    if (v == 0) {
        // Centred: only the object's own position is handed to the body; the
        // velocity, the height limits and x are left to the physics.
        rbPlayer->setPosition(transform().position());
        return;
    }
    // Any deflection at all gives the full forward speed; only the climb scales.
    rbPlayer->setVelocity({0, v * speedY, speedY * speedForward});
    const Vec3 p = rbPlayer->position();
    rbPlayer->setPosition({0, std::min(std::max(p.y, yMin), yMax), transform().position().z});
    const Vec3 velocity = rbPlayer->velocity();
    rbPlayer->setRotation(Quat::fromEuler(velocity.z * tilt, 0, 0));
}

void Planeta_PlayerController::onContactBegin(const Contact& contact) {
    if (stopGame || !contact.object) return;
    if (contact.object->compareTag("Obstacles")) {
        OnGameRestart.raise();
        endFlight();
    }
    // A second contact of the same step sees stopGame already set.
    if (!stopGame && contact.object->compareTag("FinishBox")) {
        OnGameOver.raise();
        endFlight();
    }
}

void Planeta_PlayerController::endFlight() {
    stopGame = true;
    speedY = 0;
    speedForward = 0;
    if (rbPlayer) {
        rbPlayer->setAngularVelocity({});
        rbPlayer->setVelocity({});
    }
}

// Coins count also after the flight has ended.
void Planeta_PlayerController::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (!o.compareTag("Coin")) return;
    OnCoin.raise();
    destroy(&o);
}

}  // namespace mh
