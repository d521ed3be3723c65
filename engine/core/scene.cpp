/*
 * Owns a scene's objects and drives their components through wake-up, enable, start, per-frame,
 * disable and destroy steps. Building only links objects; introducing them works out activity and
 * runs the first steps, and later changes of activity or parent go through refreshActivity().
 * Flags on each component keep a step from running twice when steps call back into the scene.
 * Destroyed things leave the lists at once but stay in memory in the graveyards until
 * flushDestroyed() or destroyAll() frees them, so pointers held further up the call stack remain
 * valid meanwhile.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/engine.h"

namespace mh {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { destroyAll(); }

// Links the object without running any step, so a whole hierarchy can be put together before
// introduce() brings it to life.
SceneObject* Scene::buildObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    // The place in objects_ is remembered so that erase() needs no search.
    o->index_ = objects_.size();
    objects_.push_back(std::move(owned));
    o->transform_.parent_ = parent;
    o->transform_.touch();
    if (parent)
        parent->transform_.children_.push_back(o);
    else
        roots_.push_back(o);
    return o;
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    SceneObject* o = buildObject(std::move(name), parent);
    // The new object has no components yet, so this only settles its activity; components added
    // later wake through componentAdded().
    introduce(*o);
    return o;
}

// Walks depth first with parents ahead of children, because a child's activity is read from its
// parent's. Pushing in reverse keeps the order: roots A (children A1, A2) and B are visited as A,
// A1, A2, B.
void Scene::introduce(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->introduced_ = true;
        SceneObject* p = o->transform_.parent_;
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
        // Inactive objects are marked introduced but run no steps; their components wake when
        // refreshActivity() first activates them.
        if (o->activeInHierarchy_) subtree.push_back(o);
        const auto& kids = o->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    wakeThenEnable(subtree);
}

void Scene::wakeThenEnable(const std::vector<SceneObject*>& objects) {
    // Every wake-up before any enable step; index loops, since a step may add components.
    for (SceneObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) wake(*o->components_[i]);
    for (SceneObject* o : objects) {
        if (!o->activeInHierarchy_) continue;  // a wake-up may have switched it off
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component added by a wake-up step may already have been enabled by
            // componentAdded(); enable() then returns on live_.
            if (c.enabled_ && c.woke_) enable(c);
        }
    }
}

void Scene::stopAndDisable(Component& c) {
    // Routines are stopped before the disable step, and also for a component that is not live,
    // where disable() does nothing.
    engine_.stopRoutines(&c);
    disable(c);
}

void Scene::retire(Component& c) {
    forget(c);
    c.destroyed_ = true;
    c.retire();
}

namespace {
// Atomic: a desktop start builds its first scene on a worker thread.
std::atomic<std::uint64_t> componentAddCount{0};
}  // namespace

std::uint64_t Scene::componentAdds() { return componentAddCount.load(std::memory_order_relaxed); }

// On an object not yet introduced or not active, the component is only listed, and its wake-up
// waits for introduce() or a later activation.
void Scene::componentAdded(Component& c) {
    componentAddCount.fetch_add(1, std::memory_order_relaxed);
    components_.push_back(&c);
    SceneObject& o = c.object();
    if (!o.introduced_ || !o.activeInHierarchy_) return;
    wake(c);
    // Activity is tested again because the wake-up step may have switched the object or the
    // component off.
    if (c.enabled_ && o.activeInHierarchy_) enable(c);
}

void Scene::wake(Component& c) {
    if (c.woke_ || c.destroyed_) return;
    // Set before the call, so a wake-up step that leads back here does not run itself again.
    c.woke_ = true;
    c.onWake();
}

void Scene::enable(Component& c) {
    if (c.live_ || c.destroyed_) return;
    c.live_ = true;
    // The start step is only queued here and runs in runStarts(). started_ is not reset on
    // disable, so switching a component off and on does not start it twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
    c.onEnable();
}

// A queued start is left in the queue; runStarts() drops it if the component is still off by then.
void Scene::disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void Scene::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.destroyed_) return;
    c.enabled_ = enabled;
    SceneObject& o = c.object();
    // On an inactive object only the flag changes; wakeThenEnable() reads it when the object
    // becomes active.
    if (!o.introduced_ || !o.activeInHierarchy_) return;
    if (enabled) {
        wake(c);
        enable(c);
    } else {
        disable(c);
    }
}

void Scene::setActive(SceneObject& o, bool active) {
    if (o.activeSelf_ == active || o.destroyed_) return;
    o.activeSelf_ = active;
    if (o.introduced_) refreshActivity(o);
}

// Compares the activity the object should have with the one it has. Switching on a child of an
// inactive parent gives false both times, so nothing runs until the parent is activated.
void Scene::refreshActivity(SceneObject& o) {
    SceneObject* p = o.transform_.parent_;
    bool now = o.activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    // The affected objects are collected, and their flags set, before the first step runs, so
    // steps see the final activity and may change child lists without disturbing the walk.
    std::vector<SceneObject*> changed;
    if (now) {
        collectActivated(o, changed);
        wakeThenEnable(changed);
    } else {
        collectDeactivated(o, changed);
        for (SceneObject* x : changed)
            for (std::size_t i = 0; i < x->components_.size(); ++i) stopAndDisable(*x->components_[i]);
    }
}

void Scene::collectActivated(SceneObject& o, std::vector<SceneObject*>& out) {
    // A child switched off by itself keeps its whole subtree inactive when an ancestor comes back.
    if (!o.activeSelf_ || o.destroyed_) return;
    o.activeInHierarchy_ = true;
    out.push_back(&o);
    for (SceneObject* c : o.transform_.children_) collectActivated(*c, out);
}

void Scene::collectDeactivated(SceneObject& o, std::vector<SceneObject*>& out) {
    // An inactive branch had its disable steps when it went inactive, so the walk ends here.
    if (!o.activeInHierarchy_) return;
    o.activeInHierarchy_ = false;
    out.push_back(&o);
    for (SceneObject* c : o.transform_.children_) collectDeactivated(*c, out);
}

void Scene::detach(SceneObject& o) {
    // Tearing the scene down clears the root list once at the end: erasing
    // each root from its front would make unloading quadratic in the roots.
    if (tearingDown_ && !o.transform_.parent_) return;
    auto& list = o.transform_.parent_ ? o.transform_.parent_->transform_.children_ : roots_;
    // Closes the gap by shifting, which keeps the siblings' order.
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    o.transform_.parent_ = nullptr;
    o.transform_.touch();
}

// Puts the child last among its new siblings. The parent must not lie in the child's own subtree,
// or walks towards the root would never end; Transform::setParent() checks this first.
void Scene::reparent(SceneObject& child, SceneObject* parent) {
    detach(child);
    child.transform_.parent_ = parent;
    child.transform_.touch();
    if (parent)
        parent->transform_.children_.push_back(&child);
    else
        roots_.push_back(&child);
    // The new parent may differ in activity, so moving an object can run enable or disable steps
    // for its subtree.
    if (child.introduced_) refreshActivity(child);
}

SceneObject* Scene::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        // The callback cannot end the visit, so the test of found keeps the first match from being
        // replaced.
        if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
    });
    return found;
}

SceneObject* Scene::findByTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Scene::findAllByTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

// Unlike the name and tag searches this also finds inactive objects. Roots may share a name: with
// two roots "A" and a "B" only under the second, "A/B" fails in the first and goes on to the
// second.
SceneObject* Scene::findByPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* hit = r->transform_.find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void Scene::requestDestroy(SceneObject& o) {
    if (o.destroyRequested_ || o.destroyed_) return;
    o.destroyRequested_ = true;
    destroyQueue_.emplace_back(&o);
}

// The same component may be queued twice; the second entry then yields null or is stopped by
// destroyed_ in destroyNow().
void Scene::requestDestroy(Component& c) {
    if (c.destroyed_) return;
    componentDestroyQueue_.emplace_back(&c);
}

void Scene::destroyNow(Component& c) {
    if (c.destroyed_) return;
    stopAndDisable(c);
    // A component that never woke gets no destroy step.
    if (c.woke_) c.onDestroy();
    retire(c);
    SceneObject& o = c.object();
    // Searched after the steps above, since they may have changed the object's component list.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        componentGraveyard_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

void Scene::forget(Component& c) {
    if (c.startQueued_) {
        // Nulled rather than erased, because runStarts() may be looping over this list by index
        // and skips nulls.
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
        c.startQueued_ = false;
    }
    if (tearingDown_) return;  // the whole list goes at once
    auto at = std::find(components_.begin(), components_.end(), &c);
    // Leaves a hole so that indexes stay put for a frame or physics pass in progress;
    // compactComponents() closes it later.
    if (at != components_.end()) {
        *at = nullptr;
        holes_ = true;
    }
}

void Scene::destroyNow(SceneObject& root) {
    if (root.destroyed_) return;
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        const auto& kids = o->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    // Disable steps first, then the destroy steps, as a scene unload does.
    for (SceneObject* o : subtree) {
        // Clearing the flag first keeps a component added to this object by a later step from
        // waking.
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) stopAndDisable(*c);
    }
    for (SceneObject* o : subtree)
        for (auto& c : o->components_)
            if (c->woke_ && !c->destroyed_) c->onDestroy();
    // Detached only after the destroy steps, which can therefore still reach the parent. Links
    // inside the subtree are left, as all of it goes together.
    detach(root);
    for (SceneObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) retire(*c);
        holes_ = true;
        o->retire();
        erase(*o);
    }
}

// Fills the gap with the last object instead of shifting: erasing index 1 of 5 moves object 4 to
// index 1 and updates its index_. The list order is therefore not kept.
void Scene::erase(SceneObject& o) {
    std::size_t i = o.index_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->index_ = i;
    }
    objects_.pop_back();
    graveyard_.push_back(std::move(owned));
}

// Frees memory and shifts components_, so it belongs between the run passes and not inside a
// component's step.
void Scene::flushDestroyed() {
    // A destroy step may ask for more destruction; keep going until quiet.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is moved out first, so requests made by destroy steps land in the emptied
        // member queue and are taken in the next round.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps)
            if (Component* p = c.get()) destroyNow(*p);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objs)
            if (SceneObject* p = o.get()) destroyNow(*p);
    }
    // Freed only once both queues are empty, as later entries and running steps may still refer to
    // things destroyed earlier in the loop.
    graveyard_.clear();
    componentGraveyard_.clear();
    compactComponents();
}

void Scene::destroyAll() {
    // A destroy step that leads back here must not begin a second teardown.
    if (tearingDown_) return;
    tearingDown_ = true;
    // By index: a destroy step may add roots, which go the same way.
    for (std::size_t i = 0; i < roots_.size(); ++i) destroyNow(*roots_[i]);
    // detach() left the roots in place for the loop above. A root already destroyed by another's
    // step was passed over through destroyed_, its memory still held by the graveyard.
    roots_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    pendingStarts_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    components_.clear();
    tearingDown_ = false;
}

void Scene::compactComponents() {
    // Without a destruction since the last call there are no holes, and the scan is skipped.
    if (!holes_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    holes_ = false;
}

void Scene::runStarts() {
    // Index loop: a start step may create components that start in this pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        // Cleared even when the start is skipped: a component switched off while queued can then
        // be queued again by its next enable().
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->onStart();
    }
    pendingStarts_.clear();
}

void Scene::runPhysicsSteps() {
    // The count is fixed up front, so components added during the pass wait for a later one. Each
    // entry is read anew, since adding may move the list's storage and destroying turns entries to
    // null.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->live_ && c->started_) c->onPhysicsStep();
}

void Scene::runFrames() {
    const std::size_t n = components_.size();
    // Requiring started_ as well as live_ keeps a component enabled since the last runStarts()
    // from getting a frame before its start step.
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->live_ && c->started_) c->onFrame();
}

void Scene::runLateFrames() {
    const std::size_t n = components_.size();
    // Runs over the list anew, so a component switched off during runFrames() gets no late step.
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->live_ && c->started_) c->onLateFrame();
}

}  // namespace mh
