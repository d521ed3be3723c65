#pragma once
// An enemy ship's gun: fires one bolt per muzzle `delay` seconds after the
// start and then every `fireRate` seconds, for as long as the ship exists.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_WeaponController final : public Component {
public:
    static void describe(TypeInfo<Done_WeaponController>& t);

    // Each bolt leaves along its muzzle's forward: turning a muzzle aims the gun.
    const std::vector<Ref<SceneObject>>& muzzles() const { return shotSpawn; }

private:
    void onStart() override;
    void Fire();

    Template shot;
    std::vector<Ref<SceneObject>> shotSpawn;
    float fireRate = 0;
    float delay = 0;
};

}  // namespace mh
