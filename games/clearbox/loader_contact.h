#pragma once
// The platform's and the road's contact reporters: each raises its event in
// every physics step in which one of the loader's colliders touches it
// (the first step of a contact included).
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace mh {

template <class C>
class TypeInfo;
struct Contact;

// Whether the other side of a contact is the loader (its collider's object
// carries LoaderPlayer).
bool touchesLoader(const Contact& contact);

class Platforma final : public Component {  // platforma: the platform
public:
    static void describe(TypeInfo<Platforma>& t);

    Event LoadePlatforma;      // plain spelling: LoadPlatforma
    Event LoadePlatformaExit;  // plain spelling: LoadPlatformaExit; part of the face, never raised

private:
    void onContactBegin(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;
};

class Doroga final : public Component {  // doroga: the road
public:
    static void describe(TypeInfo<Doroga>& t);

    Event LoadeDoroga;  // plain spelling: LoadDoroga

private:
    void onContactBegin(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;
};

}  // namespace mh
