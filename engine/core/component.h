/*
 * Gives behaviours their hooks and life-cycle flags, and holds the bodies of SceneObject's
 * component templates, which need the complete Component type. The steps are protected and empty
 * by default; the scene, the engine, physics, picking and click() reach them and the flags as
 * friends. A component is built first and attached to its object afterwards, and the lookups pass
 * over it once it is marked destroyed.
 */
#pragma once
// The base of every behaviour. A component overrides only the steps it uses;
// the engine calls them in the order of docs/engine.md.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace mh {

class Collider;
class TypeDesc;
struct Contact;

void click(SceneObject& object);

class Component : public Handled {
public:
    Component() = default;
    ~Component() override = default;

    // Needs an attached component: object_ is still null while the constructor runs, so object(),
    // transform() and name() belong in the steps, not in a constructor.
    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    // The component's own switch. It can be true while isActiveAndEnabled() is false, for instance
    // before the enable step has run.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }
    // The registered type of this component (null for unregistered types);
    // defined by the type registry in engine/data, which owns the table.
    const TypeDesc* type() const;

    template <class T>
    T* getComponent() const { return object_->getComponent<T>(); }

    // Extra state for the state dump ("text", "fill", …); most components add nothing.
    virtual void dumpState(nlohmann::json& out) const { (void)out; }

protected:
    friend class Scene;
    friend class SceneObject;
    friend class Engine;
    friend class PhysicsWorld;
    friend class PointerPicking;
    friend void click(SceneObject& object);

    virtual void onWake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    virtual void onClick() {}
    virtual void onDestroy() {}

private:
    SceneObject* object_ = nullptr;
    mutable const TypeDesc* type_ = nullptr;
    bool enabled_ = true;
    bool woke_ = false;
    bool live_ = false;        // enable step ran and no disable since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

// The object takes ownership; the returned pointer is only borrowed.
template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    return static_cast<T*>(addComponentOwned(std::make_unique<T>(std::forward<Args>(args)...)));
}

// Matches by dynamic_cast, so T may be a base class; the first live match in components_ order
// wins.
template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

// Depth first, the object itself before its children: a match deep under the first child beats one
// directly on the second. Without includeInactive, an inactive object ends the search of its whole
// branch.
template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* child : transform_.children())
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (SceneObject* child : transform_.children())
        for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Starts at this object and climbs to the root. Activity is not checked, so a component on an
// inactive parent is found too.
template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->transform_.parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace mh
