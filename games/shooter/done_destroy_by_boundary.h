#pragma once
// The boundary volume: whatever leaves its trigger (a hazard that flew past,
// a bolt that missed) is destroyed the moment it leaves.
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_DestroyByBoundary final : public Component {
public:
    static void describe(TypeInfo<Done_DestroyByBoundary>& t);

private:
    void onTriggerExit(Collider& other) override;
};

}  // namespace mh
