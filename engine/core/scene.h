#pragma once
// A loaded scene: its objects, in scene order, and the lifecycle passes that
// run over them. The frame order itself lives in Engine::frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/look.h"
#include "engine/core/object.h"

namespace mh {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine, std::string name = {}, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    // The colours the renderer dresses unstyled UI and the sky in: the
    // palette the scene's data names, resolved when it was loaded.
    const Palette& palette() const { return palette_; }
    void setPalette(Palette palette) { palette_ = std::move(palette); }

    // Creation. A built object gets no lifecycle steps until introduce();
    // createObject() is the run-time path and introduces at once.
    SceneObject* buildObject(std::string name, SceneObject* parent);
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Wake-up steps of the whole subtree, then its enable steps.
    void introduce(SceneObject& root) { introduce(std::vector<SceneObject*>{&root}); }
    void introduce(const std::vector<SceneObject*>& roots);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    SceneObject* findByName(std::string_view name) const;  // active objects only, scene order
    SceneObject* findByTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllByTag(std::string_view tag) const;
    SceneObject* findByPath(std::string_view path) const;  // "A/B" from the scene root, active or not
    template <class T>
    T* findComponent() const;  // first active-and-enabled T in scene order
    // Depth first, children after their parent.
    template <class F>
    void forEachObject(F&& f) const;

    void requestDestroy(SceneObject& object);
    void requestDestroy(Component& component);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void flushDestroyed();
    void destroyAll();

    // Lifecycle plumbing used by SceneObject and Component.
    void componentAdded(Component& c);
    // How many components have been added to any scene so far. It only grows:
    // while it stands, no object has gained a component (the physics world
    // keeps who listens to contacts by it).
    static std::uint64_t componentAdds();
    void setActive(SceneObject& object, bool active);
    void setEnabled(Component& c, bool enabled);
    void reparent(SceneObject& child, SceneObject* parent);

    // Frame passes, called by Engine::frame in its fixed order.
    void runStarts();
    void runPhysicsSteps();
    void runFrames();
    void runLateFrames();
    bool hasPendingStarts() const { return !pendingStarts_.empty(); }
    const std::vector<Component*>& liveComponents() const { return components_; }

private:
    void wake(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void refreshActivity(SceneObject& o);
    void collectActivated(SceneObject& o, std::vector<SceneObject*>& out);
    // Objects that became active: every wake-up, then every enable step.
    void wakeThenEnable(const std::vector<SceneObject*>& objects);
    // A component leaving play: its routines stop, then its disable step.
    void stopAndDisable(Component& c);
    // After its destroy step: out of the lists, marked, its references empty.
    void retire(Component& c);
    void collectDeactivated(SceneObject& o, std::vector<SceneObject*>& out);
    void compactComponents();
    void forget(Component& c);
    void detach(SceneObject& o);
    void erase(SceneObject& o);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    Palette palette_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order; null where one went
    std::vector<Component*> pendingStarts_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // Destroyed-now objects keep their memory until the frame ends, so a
    // step that destroys its own object can still return safely.
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool holes_ = false;
    bool tearingDown_ = false;
};

template <class F>
void Scene::forEachObject(F&& f) const {
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        f(*o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

template <class T>
T* Scene::findComponent() const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (found || !o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) {
                found = t;
                return;
            }
    });
    return found;
}

}  // namespace mh
