#pragma once
// Scene objects and their transforms. The scene owns every object; an object
// owns its components and its children's place in the hierarchy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace mh {

class Component;
class Scene;
class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) { touch(); }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.euler(); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::fromEuler(e);
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    // A stamp of the latest change to the world pose or scale: the largest
    // stamp of this transform and of every parent, each set on any write to
    // its local values or its parent. Stamps only grow, across all
    // transforms, so an unchanged stamp means the world values read exactly
    // as before. A write counts even when it stores the same values.
    std::uint64_t lastChange() const;
    // The latest stamp given to any transform of the process: while it
    // stands, every transform's lastChange() reads as before.
    static std::uint64_t latestChange();

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::fromEuler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    SceneObject* parent() const { return parent_; }
    // keepWorld: the object stays where it is in the world (its local values change).
    void setParent(SceneObject* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    const std::vector<SceneObject*>& children() const { return children_; }
    int siblingIndex() const;
    SceneObject* find(std::string_view path) const;  // "A/B" below this object
    SceneObject& object() const { return owner_; }

private:
    friend class Scene;
    void touch();
    // The world values of a transform with a parent, composed from the
    // parent's and kept while lastChange() reads as when they were composed.
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const World& world() const;
    SceneObject& owner_;
    std::uint64_t changed_ = 0;  // this transform's own stamp
    mutable std::uint64_t worldSeen_ = 0;  // lastChange() when world_ was composed; 0: never
    mutable World world_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

class SceneObject final : public Handled {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs the enable (and, the first time, wake-up) steps of the
    // subtree; deactivation runs the disable steps.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    bool destroyRequested() const { return destroyRequested_; }
    std::string path() const;  // names from the scene root, joined by '/'

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* addComponentOwned(std::unique_ptr<Component> c);  // for the loader and the registry

private:
    friend class Scene;
    friend class Transform;
    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    bool introduced_ = false;
    std::size_t index_ = 0;  // place in the scene's object list
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace mh
