#pragma once
// A checkpoint of the course: the character tagged "Player" that walks
// into it will come back here (to this object's position) when a kill zone
// sends it back.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class CourseCheckpoint final : public Component {
public:
    static void describe(TypeInfo<CourseCheckpoint>& t);
    bool reached() const { return reached_; }

private:
    void onTriggerEnter(Collider& other) override;
    bool reached_ = false;
};

}  // namespace mh
