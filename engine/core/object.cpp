/*
 * Stores each transform's pose relative to its parent and derives world values on demand. Writes
 * go to the local values and take a new stamp from a shared clock; reads compare the largest stamp
 * up to the root with the one the cached world values were built from, and compose again only when
 * it moved. World setters convert back through the parent. Changes of parent, activity and
 * components are handed to the scene, which owns the lists and runs the component steps.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace mh {

namespace {
// One clock for every transform of the process, so stamps compare across a
// hierarchy, and still do when a scene built on one thread is played on
// another (the desktop loads its first scene beside the window's start).
std::atomic<std::uint64_t> changeClock{0};
}  // namespace

// fetch_add returns the old count, so the first stamp is 1 and 0 stays free to mean "never
// composed" in worldSeen_.
void Transform::touch() { changed_ = changeClock.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint64_t Transform::latestChange() { return changeClock; }

std::uint64_t Transform::lastChange() const {
    // With stamps 5 here, 9 on the parent and 7 on the grandparent this gives 9, so a write to any
    // of the three above 9 shows up.
    std::uint64_t latest = changed_;
    for (const SceneObject* p = parent_; p; p = p->transform().parent_) latest = std::max(latest, p->transform().changed_);
    return latest;
}

// A stamp on the way to the root moves on every write there (and on every
// change of parent), so an unchanged lastChange() means the parents' world
// values, and so these, would be composed again exactly as they were.
const Transform::World& Transform::world() const {
    const std::uint64_t stamp = lastChange();
    if (stamp != worldSeen_) {
        // Needs a parent: position(), rotation() and lossyScale() test parent_ first and answer
        // from the local values for a root.
        const Transform& p = parent_->transform();
        const Vec3 parentScale = p.lossyScale();
        const Quat parentRotation = p.rotation();
        // A parent at x = 10 with scale 2 and no rotation puts local x = 3 at 10 + 2 * 3 = 16.
        world_.position = p.position() + parentRotation * scale(parentScale, localPosition_);
        world_.rotation = parentRotation * localRotation_;
        world_.scale = scale(parentScale, localScale_);
        worldSeen_ = stamp;
    }
    return world_;
}

Vec3 Transform::position() const { return parent_ ? world().position : localPosition_; }

void Transform::setPosition(Vec3 world) {
    // Stamping before the write is enough, because only the parent's world values are read in
    // between and this cache is not rebuilt from the old position.
    touch();
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    localPosition_ = parent_->transform().inverseTransformPoint(world);
}

Quat Transform::rotation() const { return parent_ ? world().rotation : localRotation_; }

void Transform::setRotation(Quat world) {
    touch();
    if (!parent_) {
        localRotation_ = world.normalized();
        return;
    }
    // Undoes the parent's rotation on the left, the reverse of the product in world().
    localRotation_ = (parent_->transform().rotation().inverse() * world).normalized();
}

Vec3 Transform::lossyScale() const { return parent_ ? world().scale : localScale_; }

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().inverse() * (world - position());
    // Reverses transformPoint(): world x = 16 under position 10 and scale 2 gives 6 / 2 = 3. An
    // axis scaled to zero has no inverse and reads 0, which avoids a division by zero.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is turned by this rotation but not scaled, so its length stays in world units.
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the World branch multiplies on
    // the left, about the world's axes.
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        touch();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::angleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        touch();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (dir.sqrLength() > 0) setRotation(Quat::lookRotation(dir, up));
}

void Transform::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->transform().parent_)
        if (p == &owner_) return;  // never under one's own subtree
    // Read before reparent(), since afterwards the same calls would compose from the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 lossy = lossyScale();
    owner_.scene().reparent(owner_, parent);
    touch();
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3::one();
        // A world scale of 6 under a parent scale of 2 becomes local 3; where the parent's scale
        // is 0 the world value is stored undivided.
        localScale_ = {ps.x != 0 ? lossy.x / ps.x : lossy.x, ps.y != 0 ? lossy.y / ps.y : lossy.y,
                       ps.z != 0 ? lossy.z / ps.z : lossy.z};
        touch();
    }
}

SceneObject* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->transform().children_ : owner_.scene().roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == &owner_) return static_cast<int>(i);
    return -1;
}

// Follows one direct child per path part, the first with that name, and inactive children count
// too. An empty path gives this object.
SceneObject* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return next;
        at = &next->transform();
        path.remove_prefix(slash + 1);
    }
    return &owner_;
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) { scene_.setActive(*this, active); }

std::string SceneObject::path() const {
    std::string p = name_;
    for (SceneObject* o = transform_.parent(); o; o = o->transform().parent()) p = o->name() + "/" + p;
    return p;
}

Component* SceneObject::addComponentOwned(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner and the list entry must be in place before componentAdded(), which may run the
    // wake-up and enable steps at once.
    raw->object_ = this;
    components_.push_back(std::move(c));
    scene_.componentAdded(*raw);
    return raw;
}

}  // namespace mh
