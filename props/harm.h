#pragma once
// What costs the player (tag "Player") a life: a solid thing it touches (a
// sentry's shot) or a trigger volume it enters (a pit, a blade). It acts
// through the character kit's lives and does nothing else; the push or the
// return to the checkpoint belongs to the hazard beside it.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class Harm final : public Component {
public:
    static void describe(TypeInfo<Harm>& t);

private:
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(Collider& other) override;
    static void hurt(SceneObject& other);
};

}  // namespace mh
