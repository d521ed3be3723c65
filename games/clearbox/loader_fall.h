#pragma once
// The game's own rule beside the controller's four tests: a loader that has
// dropped below the road (off its end or off its side) never comes to rest,
// so the level would never be decided; below `fallHeight` it is lost at
// once. It also says which rule lost a level, for the restart panel.
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;
class LevelController;

// Why the level was lost, in the order the rules are tried: a fall decides
// the moment it happens, the controller's road and band tests when the
// loader rests.
enum class LoaderLoss { None, Road, Band, Fall };

class LoaderFall final : public Component {
public:
    static void describe(TypeInfo<LoaderFall>& t);

    LoaderLoss loss() const;

private:
    void onStart() override;
    void onPhysicsStep() override;

    Ref<LevelController> levelController;
    float fallHeight = -2;  // the loader's centre, world y; the road's top is the scene's business
    Ref<SceneObject> loader_;
    bool fell_ = false;
};

}  // namespace mh
