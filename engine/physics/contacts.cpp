#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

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
    f.body = bodyOf(*c);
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

bool atLess(const KeyAt& x, const KeyAt& y) { return keyLess(x.key, y.key); }

void sortedKeys(const std::vector<Pair>& pairs, std::vector<KeyAt>& out) {
    out.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i) out.push_back({pairs[i].key, static_cast<std::uint32_t>(i)});
    std::sort(out.begin(), out.end(), atLess);
}

bool hasKey(const std::vector<KeyAt>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), KeyAt{key, 0}, atLess);
}

// Which of this step's pairs were there last step (`nowWasThere`) and which
// of last step's are still there (`oldStays`); a pair of colliders comes
// from one manifold only, so keys are unique within a list. Also sorts this
// step's keys for the next step.
void matchPairs(const std::vector<Pair>& now, const std::vector<Pair>& old, const std::vector<KeyAt>& oldSorted,
                std::vector<KeyAt>& nowSorted, std::vector<char>& nowWasThere, std::vector<char>& oldStays) {
    // At rest the lists come out the same, in the same order.
    const bool same = now.size() == old.size() &&
                      std::equal(now.begin(), now.end(), old.begin(), [](const Pair& x, const Pair& y) { return x.key == y.key; });
    nowWasThere.assign(now.size(), same);
    oldStays.assign(old.size(), same);
    if (same) {
        nowSorted = oldSorted;
        return;
    }
    sortedKeys(now, nowSorted);
    auto n = nowSorted.begin();
    auto o = oldSorted.begin();
    while (n != nowSorted.end() && o != oldSorted.end()) {
        if (keyLess(n->key, o->key)) {
            ++n;
        } else if (keyLess(o->key, n->key)) {
            ++o;
        } else {
            nowWasThere[n->at] = 1;
            oldStays[o->at] = 1;
            ++n;
            ++o;
        }
    }
}

// The engine's own physics types, all final, override none of the contact
// and trigger calls: a report to one of them reaches nobody. Their type
// records are compared by address (a name compare costs a strcmp each); two
// records of one type would only make a report go out to nobody, as before.
bool hearsNothing(const Component& c) {
    const std::type_info* t = &typeid(c);
    return t == &typeid(RigidBody) || t == &typeid(BoxCollider) || t == &typeid(SphereCollider) ||
           t == &typeid(CapsuleCollider) || t == &typeid(WheelCollider);
}

// Asleep or static, and not moving: a body that sleeps has had its velocity
// cleared, and one that is woken is active again.
inline bool isStill(const btCollisionObject& o) {
    if (o.isActive()) return false;
    const btRigidBody* rb = btRigidBody::upcast(&o);
    return !rb || (rb->getLinearVelocity().isZero() && rb->getAngularVelocity().isZero());
}

// Whether a report to this object could reach anyone (a box made of a body
// and a collider hears nothing, and most of a pile is such boxes).
bool anyHears(const SceneObject& o) {
    for (const auto& comp : o.components())
        if (!hearsNothing(*comp)) return true;
    return false;
}

PairKey keyOf(const Collider& a, const Collider& b) {
    HandleId x = a.handle(), y = b.handle();
    if (y.index < x.index || (y.index == x.index && y.generation < x.generation)) std::swap(x, y);
    return {x, y};
}

}  // namespace

void PhysicsWorld::Impl::dropForgottenPairs() {
    if (forgotten.empty()) return;
    auto gone = [&](const PairKey& k) {
        return std::find_if(forgotten.begin(), forgotten.end(),
                            [&](HandleId h) { return k.a == h || k.b == h; }) != forgotten.end();
    };
    std::erase_if(contacts, [&](const Pair& p) { return gone(p.key); });
    std::erase_if(triggers, [&](const Pair& p) { return gone(p.key); });
    sortedKeys(contacts, oldContactKeys);
    sortedKeys(triggers, oldTriggerKeys);
    forgotten.clear();
    ++worldChanges;  // the lists moved under the manifold log
}

// Those of the collider's object and, when its body sits on another object,
// those of the body's object too.
bool PhysicsWorld::Impl::hears(Collider& c) {
    ColliderState* cs = stateOf(c);
    const std::uint64_t now = listeners();
    if (cs && cs->hearsAt == now) return cs->hears;
    const RigidBody* rb = bodyOf(c);
    const SceneObject* bodyObject = rb && &rb->object() != &c.object() ? &rb->object() : nullptr;
    const bool any = anyHears(c.object()) || (bodyObject && anyHears(*bodyObject));
    if (cs) {
        cs->hearsAt = now;
        cs->hears = any;
    }
    return any;
}

bool PhysicsWorld::Impl::collectPairs(std::vector<Pair>& nowContacts, std::vector<Pair>& nowTriggers) {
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
        auto velocity = [&](RigidBody* rb) {
            const BodyState* st = rb ? stateOf(*rb) : nullptr;
            return st ? toVec(st->body->getVelocityInLocalPoint(at - st->body->getCenterOfMassPosition())) : Vec3{};
        };
        const Vec3 relativeVelocity = velocity(fa.body) - velocity(fb.body);
        // Built in place: a pair is large (four points).
        Pair& p = list.emplace_back();
        p.key = key;
        p.a = a;
        p.b = b;
        p.relativeVelocity = relativeVelocity;
        return &p;
    };
    // `flip`: the pair is seen from the manifold's other side.
    auto addPoint = [](Pair& p, bool flip, const btManifoldPoint& pt) {
        if (p.count == static_cast<int>(p.points.size())) return;
        ContactPoint& cp = p.points[static_cast<std::size_t>(p.count++)];
        cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = toVec(flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        cp.separation = pt.getDistance();
    };

    // A manifold between two still objects (asleep or static, not moving)
    // was left alone by this step: Bullet does not collide such pairs. Its
    // pairs read as they did last step, when it was still too, so they are
    // taken from there, provided nothing about bodies and colliders changed.
    // The log lists the manifolds with points, in Bullet's order, which holds
    // from step to step while nothing is added or taken out. While every
    // manifold so far repeats last step's pairs at last step's places, they
    // stay where they are (`kept` of each list); the first that does not
    // copies that much over, and a step that repeats them all copies none.
    const bool reuse = worldChanges == changesAtCollect;
    const std::uint64_t now = listeners();
    const int manifolds = dispatcher.getNumManifolds();
    // Nothing awake after this step or the last, every manifold still at the
    // last collection, and nothing changed since: Bullet collided no pair, so
    // every manifold is as it was, and so are the pairs, their marks and who
    // hears them.
    if (reuse && loggedAllStill && awakeBodies == 0 && awakeBodiesBefore == 0 && triggersInWorld == 0 && manifolds == manifoldsAtCollect &&
        now == listenersAtCollect)
        return true;
    bool inPlace = true;
    std::size_t keptContacts = 0, keptTriggers = 0;
    auto leavePlace = [&] {
        if (!inPlace) return;
        inPlace = false;
        nowContacts.assign(contacts.begin(), contacts.begin() + static_cast<std::ptrdiff_t>(keptContacts));
        nowTriggers.assign(triggers.begin(), triggers.begin() + static_cast<std::ptrdiff_t>(keptTriggers));
    };
    // Which of a manifold's pairs nobody can hear while the listeners stand
    // as they do now, and the contacts somebody may.
    heardContacts.clear();
    auto markQuiet = [&](ManifoldRecord& rec) {
        std::vector<Pair>& cs = inPlace ? contacts : nowContacts;
        std::vector<Pair>& ts = inPlace ? triggers : nowTriggers;
        bool quiet = true;
        auto mark = [&](Pair& p) {
            if (p.quietAt == now) return true;
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            const bool nobody = !a || !b || (!hears(*a) && !hears(*b));
            p.quietAt = nobody ? now : ~std::uint64_t{0};
            return nobody;
        };
        for (std::uint32_t k = rec.contactsFrom; k < rec.contactsTo; ++k)
            if (!mark(cs[k])) {
                quiet = false;
                heardContacts.push_back(k);
            }
        for (std::uint32_t k = rec.triggersFrom; k < rec.triggersTo; ++k) quiet = mark(ts[k]) && quiet;
        rec.quietAt = quiet ? now : ~std::uint64_t{0};
    };
    nextManifoldLog.clear();
    bool allStill = true;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const std::size_t logged = nextManifoldLog.size();
        ManifoldRecord& rec = nextManifoldLog.emplace_back();
        rec.manifold = m;
        rec.body0 = m->getBody0();
        rec.body1 = m->getBody1();
        rec.contacts = n;
        rec.still = isStill(*rec.body0) && isStill(*rec.body1);
        allStill = allStill && rec.still;
        if (reuse && rec.still && logged < manifoldLog.size()) {
            const ManifoldRecord& was = manifoldLog[logged];
            if (was.still && was.manifold == m && was.body0 == rec.body0 && was.body1 == rec.body1 && was.contacts == n &&
                was.contactsTo <= contacts.size() && was.triggersTo <= triggers.size()) {
                if (inPlace && (was.contactsFrom != keptContacts || was.triggersFrom != keptTriggers)) leavePlace();
                if (inPlace) {
                    rec.contactsFrom = was.contactsFrom;
                    rec.triggersFrom = was.triggersFrom;
                    keptContacts = rec.contactsTo = was.contactsTo;
                    keptTriggers = rec.triggersTo = was.triggersTo;
                } else {
                    rec.contactsFrom = static_cast<std::uint32_t>(nowContacts.size());
                    rec.triggersFrom = static_cast<std::uint32_t>(nowTriggers.size());
                    nowContacts.insert(nowContacts.end(), contacts.begin() + was.contactsFrom, contacts.begin() + was.contactsTo);
                    nowTriggers.insert(nowTriggers.end(), triggers.begin() + was.triggersFrom, triggers.begin() + was.triggersTo);
                    rec.contactsTo = static_cast<std::uint32_t>(nowContacts.size());
                    rec.triggersTo = static_cast<std::uint32_t>(nowTriggers.size());
                }
                if (was.quietAt == now)
                    rec.quietAt = now;
                else
                    markQuiet(rec);
                continue;
            }
        }
        leavePlace();
        rec.contactsFrom = static_cast<std::uint32_t>(nowContacts.size());
        rec.triggersFrom = static_cast<std::uint32_t>(nowTriggers.size());
        const Side s0 = sideOf(m->getBody0());
        const Side s1 = sideOf(m->getBody1());
        firstContact = nowContacts.size();
        firstTrigger = nowTriggers.size();
        const bool plain = !(s0.body && !s0.collider && s0.body->compound) && !(s1.body && !s1.collider && s1.body->compound);
        Pair* shared = nullptr;
        bool flip = false;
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
                flip = shared && shared->a.get() != a;
            }
            if (shared) addPoint(*shared, flip, pt);
        }
        rec.contactsTo = static_cast<std::uint32_t>(nowContacts.size());
        rec.triggersTo = static_cast<std::uint32_t>(nowTriggers.size());
        markQuiet(rec);
    }
    manifoldLog.swap(nextManifoldLog);
    changesAtCollect = worldChanges;
    loggedAllStill = allStill;
    manifoldsAtCollect = manifolds;
    listenersAtCollect = now;
    // Every pair of last step's lists again, in place: they are this step's.
    if (inPlace && keptContacts == contacts.size() && keptTriggers == triggers.size()) return true;
    leavePlace();
    return false;
}


void PhysicsWorld::dispatchEvents() {
    Impl& w = *impl_;
    // Last step's pairs and their sorted keys, less those of colliders gone since.
    w.dropForgottenPairs();
    w.nextContacts.clear();
    w.nextTriggers.clear();
    // The same pairs as last step, in place: nothing begins or ends.
    const bool same = w.collectPairs(w.nextContacts, w.nextTriggers);
    const std::vector<Pair>& nowContacts = same ? w.contacts : w.nextContacts;
    const std::vector<Pair>& nowTriggers = same ? w.triggers : w.nextTriggers;
    // Callbacks may remove colliders: their pairs are dropped at the next
    // step (forgetPairsOf), so both lists hold still while they are reported.
    const std::vector<Pair>& oldContacts = w.contacts;
    const std::vector<Pair>& oldTriggers = w.triggers;

    enum class Kind { Begin, Stay, End, Enter, Exit };
    // Each side hears it in turn; a callback may destroy either side (the
    // engine defers that) or switch a body off, so check before each call.
    std::vector<Ref<Component>>& receivers = w.receivers;
    Contact& contact = w.contact;
    auto tell = [&](const Pair& p, Kind kind) {
        if (p.quietAt == w.listeners()) return;  // nobody hears either side
        for (int side = 0; side < 2; ++side) {
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            if (!a || !b) return;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            if (!w.hears(self)) continue;
            RigidBody* rb = bodyOf(self);
            SceneObject* bodyObject = rb && &rb->object() != &self.object() ? &rb->object() : nullptr;
            receivers.clear();
            for (const auto& comp : self.object().components()) receivers.emplace_back(comp.get());
            if (bodyObject)
                for (const auto& comp : bodyObject->components()) receivers.emplace_back(comp.get());
            const bool trigger = kind == Kind::Enter || kind == Kind::Exit;
            if (!trigger) {
                contact.thisCollider = &self;
                contact.collider = &other;
                contact.object = &other.object();
                contact.rigidBody = bodyOf(other);
                // An end reports no points.
                const int count = kind == Kind::End ? 0 : p.count;
                contact.points.assign(p.points.begin(), p.points.begin() + count);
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
    if (!same) {
        matchPairs(nowContacts, oldContacts, w.oldContactKeys, w.nowContactKeys, w.contactWasThere, w.contactStays);
        matchPairs(nowTriggers, oldTriggers, w.oldTriggerKeys, w.nowTriggerKeys, w.triggerWasThere, w.triggerStays);
    }
    w.reporting = true;
    const std::uint64_t collected = w.listeners();
    if (!same) {
        for (std::size_t i = 0; i < nowTriggers.size(); ++i)
            if (!w.triggerWasThere[i]) tell(nowTriggers[i], Kind::Enter);
        for (std::size_t i = 0; i < oldTriggers.size(); ++i)
            if (!w.triggerStays[i]) tell(oldTriggers[i], Kind::Exit);
    }
    // While the listeners stand as they were at the collection, only the
    // contacts somebody may hear; after a callback changed them, every one.
    std::size_t heard = 0;
    for (std::size_t i = 0; i < nowContacts.size(); ++i) {
        if (w.listeners() == collected) {
            while (heard < w.heardContacts.size() && w.heardContacts[heard] < i) ++heard;
            if (heard == w.heardContacts.size()) break;
            i = w.heardContacts[heard];
        }
        tell(nowContacts[i], same || w.contactWasThere[i] ? Kind::Stay : Kind::Begin);
    }
    if (!same)
        for (std::size_t i = 0; i < oldContacts.size(); ++i)
            if (!w.contactStays[i]) tell(oldContacts[i], Kind::End);
    w.reporting = false;
    if (!same) {
        w.contacts.swap(w.nextContacts);
        w.triggers.swap(w.nextTriggers);
        w.oldContactKeys.swap(w.nowContactKeys);
        w.oldTriggerKeys.swap(w.nowTriggerKeys);
    }
    if (w.unloadedWhileReporting) {
        w.unloadedWhileReporting = false;
        w.forgetAllPairs();
    }
}

}  // namespace mh
