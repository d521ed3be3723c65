#pragma once
// Removes its own object a set time after it starts.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class DeleteObject final : public Component {
public:
    static void describe(TypeInfo<DeleteObject>& t);

private:
    void onStart() override;

    float timeDelete = 0;
};

}  // namespace mh
