#pragma once
// The kick as a player sees and hears it, around the shooter's "Kick"
// trigger: when the character's animator enters its "Kick" state, the
// `sound` plays and every free body in `reach` ahead of the character (a
// crate, a sentry's shot) is knocked away at `knock` units per second,
// lifted by `lift`; while the state plays, the `foot` shows, swung out
// `swing` units and back.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"

namespace mh {
class Animator;
class AudioSource;
}  // namespace mh

namespace mh::Tovrik {

class KickStrike final : public Component {
public:
    static void describe(TypeInfo<KickStrike>& t);
    int kicks() const { return kicks_; }
    int knocked() const { return knocked_; }

private:
    void onStart() override;
    void onFrame() override;
    void strike();
    void swingFoot(bool kicking, float t);

    Ref<SceneObject> foot;
    Ref<AudioSource> sound;
    float reach = 1.8f;  // units from the character's centre
    float knock = 8;
    float lift = 2;
    float swing = 0.5f;

    Ref<Animator> anim_;
    float footZ_ = 0;
    bool kicking_ = false;
    int kicks_ = 0;
    int knocked_ = 0;
};

}  // namespace mh::Tovrik
