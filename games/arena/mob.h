#pragma once
// A sentry: a character whose name begins with "Man2" that enters its
// trigger volume becomes its target; it turns to it, shows its sensor and
// fires one projectile at a time while the target is less than 45 degrees
// off its forward. When the target leaves it turns back and fades out.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/scene_data.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh {
class Sprite;
class ParticleEffect;
}  // namespace mh

namespace mh::Tovrik {

class Mob final : public Component {
public:
    static void describe(TypeInfo<Mob>& t);

    float TargetAngle(const Transform& _target) const;
    // The first four letters of the name of hit's object (all of a shorter
    // name, which then cannot equal "Man2").
    std::string GetNameTag(const Collider& hit) const;
    SceneObject* inFlight() const { return projectilePool.get(); }

    Ref<SceneObject> target;
    float damping = 1;
    Ref<Sprite> sensor;
    Color detectColor{1, 1, 1, 1};
    float sensorAlpha = 1;
    float speed = 1;
    Ref<ParticleEffect> boundary;
    Template projectile;
    float bulletSpeed = 1;

private:
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void Shoot();
    void track(float dt);
    void rest(float dt);

    Color normalColor;
    Ref<SceneObject> projectilePool;
    Quat returnRot;
};

}  // namespace mh::Tovrik
