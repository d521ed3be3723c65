#pragma once
// A checkpoint of the course: the character tagged "Player" that walks
// into it will come back here (to this object's position) when a kill zone
// sends it back. The vanishing platforms ahead of it (`platforms`) are its
// own: each time the runner comes back to it, every one of them that has
// fallen stands again, a fresh copy of `platform` where it stood, so one
// fall never leaves the way on closed.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/scene_data.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh {

class CourseCheckpoint final : public Component {
public:
    static void describe(TypeInfo<CourseCheckpoint>& t);
    bool reached() const { return reached_; }
    int platformsRestored() const { return restored_; }

private:
    struct Spot {
        Ref<SceneObject> standing;  // empty once the platform has fallen
        SceneObject* parent = nullptr;
        std::string name;
        Vec3 position;
        Quat rotation;
    };

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void restorePlatforms();

    Template platform;
    std::vector<Ref<SceneObject>> platforms;
    std::vector<Spot> spots_;
    bool reached_ = false;
    int restored_ = 0;
};

}  // namespace mh
