#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

// Marks an object of the obstacle-course kit as a trap: the respawn search
// never puts a car back on one.
class Trap final : public Component {
public:
    static void describe(TypeInfo<Trap>& t);
};

}  // namespace mh
