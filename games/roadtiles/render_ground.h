#pragma once
// Scenery: a ground tile that shows one of its variants (a tree, a house, a
// pond …), chosen at random when it starts. MovementePath is a component
// the level data may carry whose steps do nothing.
#include <vector>

#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class RenderGround final : public Component {
public:
    static void describe(TypeInfo<RenderGround>& t);

private:
    void onStart() override;

    std::vector<Ref<SceneObject>> _trackModel;
};

// Shows entry `chosen` of `variants` and hides the rest (the controller's
// scenery does the same).
void showOneVariant(const std::vector<Ref<SceneObject>>& variants, int chosen);

class MovementePath final : public Component {  // plain spelling: MovementPath
public:
    static void describe(TypeInfo<MovementePath>&) {}
};

}  // namespace mh
