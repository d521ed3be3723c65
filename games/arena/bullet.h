#pragma once
// A bullet with a lifetime: a self-moving one goes one frame along the
// direction it was given and then along world +z; every bullet bursts on its
// first contact and is gone about destorySec seconds after it was made.
#include "engine/core/component.h"
#include "engine/data/scene_data.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh::Tovrik {

class Bullet final : public Component {
public:
    static void describe(TypeInfo<Bullet>& t);

    void Setup(Vec3 _shootDir) { shootDir = _shootDir; }
    void DestoryCount();  // plain spelling: DestroyCount
    Vec3 direction() const { return shootDir; }

    bool privateMove = false;
    float moveSpeed = 10;
    float destorySec = 5;  // plain spelling: destroySec
    Template exp;

private:
    void onFrame() override;
    void onContactBegin(const Contact& contact) override;

    Vec3 shootDir;
};

}  // namespace mh::Tovrik
