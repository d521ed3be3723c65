#pragma once
// The end of a course or an arena: the first character tagged "Player" to
// reach it stops, the win sound plays, and the end panel shows
// `panelDelay` seconds later. Later arrivals change nothing. With a `level`
// (lives, a time limit), the finish counts only while that level is open:
// a level already lost stays lost.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class CourseLevel;

class CourseFinish final : public Component {
public:
    static void describe(TypeInfo<CourseFinish>& t);
    bool finished() const { return finished_; }

private:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void ShowPanel();

    Ref<SceneObject> endPanel;
    Ref<CourseLevel> level;
    float panelDelay = 0.5f;
    bool finished_ = false;
};

}  // namespace mh
