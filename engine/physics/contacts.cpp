#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/physics/internal/world.h"

namespace mh {

// ---- contacts and triggers --------------------------------------------------

namespace {

struct Facts {
    bool live = false;
    RigidBody* body = nullptr;
    bool kinematic = false;
    bool detect = true;
};

Facts factsOf(Collider* c) {
    Facts f;
    if (!c || !c->isActiveAndEnabled()) return f;
    f.live = true;
    f.body = c->attachedRigidbody();
    if (f.body) {
        f.kinematic = f.body->isKinematic;
        f.detect = f.body->detectCollisions;
    }
    return f;
}

bool keyLess(const PairKey& x, const PairKey& y) {
    if (x.a.index != y.a.index) return x.a.index < y.a.index;
    if (x.a.generation != y.a.generation) return x.a.generation < y.a.generation;
    if (x.b.index != y.b.index) return x.b.index < y.b.index;
    return x.b.generation < y.b.generation;
}

void sortedKeys(const std::vector<Pair>& pairs, std::vector<PairKey>& out) {
    out.clear();
    for (const Pair& p : pairs) out.push_back(p.key);
    std::sort(out.begin(), out.end(), keyLess);
}

bool hasKey(const std::vector<PairKey>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), key, keyLess);
}

PairKey keyOf(const Collider& a, const Collider& b) {
    HandleId x = a.handle(), y = b.handle();
    if (y.index < x.index || (y.index == x.index && y.generation < x.generation)) std::swap(x, y);
    return {x, y};
}

}  // namespace

void PhysicsWorld::Impl::collectPairs(std::vector<Pair>& nowContacts, std::vector<Pair>& nowTriggers) {
    sortedKeys(contacts, oldContactKeys);
    sortedKeys(triggers, oldTriggerKeys);
    // A pair of colliders comes from one manifold only: look for it among
    // the pairs of the manifold at hand.
    std::size_t firstContact = 0, firstTrigger = 0;

    // The pair two colliders make this step, or null when it does not report.
    auto pairOf = [&](Collider* a, Collider* b, const btVector3& at) -> Pair* {
        if (!a || !b || a == b) return nullptr;
        const Facts fa = factsOf(a), fb = factsOf(b);
        if (!fa.live || !fb.live || !fa.detect || !fb.detect) return nullptr;
        if (fa.body == fb.body) return nullptr;  // one body, or two static colliders
        const bool trigger = a->isTrigger || b->isTrigger;
        const PairKey key = keyOf(*a, *b);
        auto& list = trigger ? nowTriggers : nowContacts;
        for (std::size_t k = trigger ? firstTrigger : firstContact; k < list.size(); ++k)
            if (list[k].key == key) return &list[k];
        if (!trigger) {
            const bool aDynamic = fa.body && !fa.kinematic;
            const bool bDynamic = fb.body && !fb.kinematic;
            if (!aDynamic && !bDynamic) {
                if (fa.body && fb.body) return nullptr;  // two kinematic bodies
                // A kinematic body begins touching static colliders only while
                // it is moved; one made kinematic where it stands lets go.
                const BodyState* k = stateOf(fa.body ? *fa.body : *fb.body);
                const bool carriesOn = hasKey(oldContactKeys, key) && !(k && k->madeKinematic);
                if (!carriesOn && !(k && k->moved)) return nullptr;
            }
        }
        Pair p;
        p.key = key;
        p.a = a;
        p.b = b;
        auto velocity = [&](RigidBody* rb) {
            const BodyState* st = rb ? stateOf(*rb) : nullptr;
            return st ? toVec(st->body->getVelocityInLocalPoint(at - st->body->getCenterOfMassPosition())) : Vec3{};
        };
        p.relativeVelocity = velocity(fa.body) - velocity(fb.body);
        list.push_back(p);
        return &list.back();
    };
    auto addPoint = [](Pair& p, Collider* a, const btManifoldPoint& pt) {
        if (p.count == static_cast<int>(p.points.size())) return;
        ContactPoint& cp = p.points[static_cast<std::size_t>(p.count++)];
        cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = toVec(p.a.get() != a ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        cp.separation = pt.getDistance();
    };

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const Side s0 = sideOf(m->getBody0());
        const Side s1 = sideOf(m->getBody1());
        firstContact = nowContacts.size();
        firstTrigger = nowTriggers.size();
        const bool plain = !(s0.body && !s0.collider && s0.body->compound) && !(s1.body && !s1.collider && s1.body->compound);
        Pair* shared = nullptr;
        Collider *a = nullptr, *b = nullptr;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouching) continue;
            if (!plain || !a) {
                // Compound shapes: each point names the child it touches.
                a = colliderAt(s0, pt.m_index0);
                b = colliderAt(s1, pt.m_index1);
                shared = pairOf(a, b, pt.getPositionWorldOnB());
                if (plain && !shared) break;  // the whole manifold is one pair that does not report
            }
            if (shared) addPoint(*shared, a, pt);
        }
    }
}


void PhysicsWorld::dispatchEvents() {
    Impl& w = *impl_;
    // Callbacks may remove colliders, which edits w.contacts: report from copies.
    std::vector<Pair>& nowContacts = w.nextContacts;
    std::vector<Pair>& nowTriggers = w.nextTriggers;
    nowContacts.clear();
    nowTriggers.clear();
    w.collectPairs(nowContacts, nowTriggers);
    std::vector<Pair>& oldContacts = w.lastContacts;
    std::vector<Pair>& oldTriggers = w.lastTriggers;
    oldContacts.swap(w.contacts);
    oldTriggers.swap(w.triggers);
    w.contacts = nowContacts;
    w.triggers = nowTriggers;

    enum class Kind { Begin, Stay, End, Enter, Exit };
    // Each side hears it in turn; a callback may destroy either side (the
    // engine defers that) or switch a body off, so check before each call.
    std::vector<Ref<Component>>& receivers = w.receivers;
    Contact& contact = w.contact;
    auto tell = [&](const Pair& p, Kind kind) {
        for (int side = 0; side < 2; ++side) {
            if (!p.a || !p.b) return;
            Collider& self = side == 0 ? *p.a : *p.b;
            Collider& other = side == 0 ? *p.b : *p.a;
            // Those of the collider's object and, when its body sits on
            // another object, those of the body's object too.
            receivers.clear();
            for (const auto& comp : self.object().components()) receivers.emplace_back(comp.get());
            if (RigidBody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object())
                for (const auto& comp : rb->object().components()) receivers.emplace_back(comp.get());
            const bool trigger = kind == Kind::Enter || kind == Kind::Exit;
            if (!trigger) {
                contact.thisCollider = &self;
                contact.collider = &other;
                contact.object = &other.object();
                contact.rigidBody = other.attachedRigidbody();
                contact.points.assign(p.points.begin(), p.points.begin() + p.count);
                if (side == 1)
                    for (ContactPoint& cp : contact.points) cp.normal = -cp.normal;
                contact.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
            }
            for (const Ref<Component>& r : receivers) {
                Component* comp = r.get();
                if (!comp || !comp->isActiveAndEnabled() || !p.a || !p.b) continue;
                switch (kind) {
                    case Kind::Begin: comp->onContactBegin(contact); break;
                    case Kind::Stay: comp->onContactStay(contact); break;
                    case Kind::End: comp->onContactEnd(contact); break;
                    case Kind::Enter: comp->onTriggerEnter(other); break;
                    case Kind::Exit: comp->onTriggerExit(other); break;
                }
            }
        }
    };
    sortedKeys(nowContacts, w.nowContactKeys);
    sortedKeys(nowTriggers, w.nowTriggerKeys);
    for (const Pair& p : nowTriggers)
        if (!hasKey(w.oldTriggerKeys, p.key)) tell(p, Kind::Enter);
    for (const Pair& p : oldTriggers)
        if (!hasKey(w.nowTriggerKeys, p.key)) tell(p, Kind::Exit);
    for (const Pair& p : nowContacts) tell(p, hasKey(w.oldContactKeys, p.key) ? Kind::Stay : Kind::Begin);
    for (Pair& p : oldContacts)
        if (!hasKey(w.nowContactKeys, p.key)) {
            p.count = 0;
            tell(p, Kind::End);
        }
}

}  // namespace mh
