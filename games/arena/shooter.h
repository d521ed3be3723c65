#pragma once
// The arena character's weapon: a touch fires a physics projectile (or
// plays the kick) every frame a single finger is down; the fire button
// fires a self-moving bullet; a tap on an object can enlarge it briefly.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/scene_data.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/rigid_body.h"

namespace mh::Tovrik {

class Shooter final : public Component {
public:
    enum class WeaponType { bullet = 0, kick = 1 };

    static void describe(TypeInfo<Shooter>& t);

    void Shoot();
    void ShootBT();
    void Kick();
    // The first three letters of the object under the pointer (the whole
    // name when it is shorter); empty over empty space.
    std::string GetNameTag() const;
    void ClickHitName();

    WeaponType attackType = WeaponType::bullet;
    Template projectile;
    float offfset = 0;  // plain spelling: offset
    float power = 1;
    ForceMode mode = ForceMode::Force;

private:
    void onFrame() override;
    Routine ScaleMe(Ref<SceneObject> objTr);

    Vec3 dbgPos;
};

}  // namespace mh::Tovrik
