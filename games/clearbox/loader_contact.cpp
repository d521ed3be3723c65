/*
 * Passes physics contacts on as events after one shared test for the loader. The reporters keep no
 * count themselves; that is left to the subscribers.
 */
#include "games/clearbox/loader_contact.h"

#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "games/clearbox/loader_player.h"

namespace mh {

bool touchesLoader(const Contact& contact) {
    return contact.object && contact.object->getComponent<LoaderPlayer>() != nullptr;
}

void Platforma::describe(TypeInfo<Platforma>&) {}

void Platforma::onContactBegin(const Contact& contact) {
    if (touchesLoader(contact)) LoadePlatforma.raise();
}

// Raises the same event as a new contact, so listeners cannot tell the two apart.
void Platforma::onContactStay(const Contact& contact) {
    if (touchesLoader(contact)) LoadePlatforma.raise();
}

void Doroga::describe(TypeInfo<Doroga>&) {}

void Doroga::onContactBegin(const Contact& contact) {
    if (touchesLoader(contact)) LoadeDoroga.raise();
}

void Doroga::onContactStay(const Contact& contact) {
    if (touchesLoader(contact)) LoadeDoroga.raise();
}

}  // namespace mh
