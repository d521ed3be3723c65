#pragma once
// A pickup: whatever touches it (no tag test) leaves its effect behind and
// takes the gem away. Without an effect template the gem stays.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/scene_data.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class ParticleEffect;

class DownhillGem final : public Component {
public:
    static void describe(TypeInfo<DownhillGem>& t);

    Ref<ParticleEffect> effect;  // kept for the designer; nothing reads it
    Template effPrefab;

private:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace mh
