#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/physics.h"

namespace mh {

// Logs 999999 when the car enters; collecting is the rider's job.
class CoinContact final : public Component {
public:
    static void describe(TypeInfo<CoinContact>& t);

private:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace mh
