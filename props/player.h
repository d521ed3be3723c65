#pragma once
// A walking prop moved over the ground plane by the keyboard or gamepad
// axes, without physics: its height never changes.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class Player final : public Component {
public:
    static void describe(TypeInfo<Player>& t);

private:
    void onFrame() override;

    float speed = 10;  // units per second at full axis
};

}  // namespace mh
