#pragma once
// The level of a one-level course or arena, around its finish: the runner's
// lives, a time limit, the gems taken, all shown on screen; the level lost
// when the last life goes or the time runs out (the restart panel, saying
// why, after `panelDelay`), won when the finish tells it (the finish shows
// its own panel). Whichever comes first is the level's; then the hazards
// named in `stopAtEnd` stop, so nothing moves the runner any more.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"
#include "shell/end_panels.h"

namespace mh {

class CourseCharacter;
class DownhillGem;

class CourseLevel final : public Component {
public:
    static void describe(TypeInfo<CourseLevel>& t);

    // The finish was reached: true when that is the level's outcome (it
    // was not lost before).
    bool Win();
    bool decided() const { return !panels_.open(); }
    bool won() const { return panels_.outcome() == EndPanels::Outcome::Won; }
    int gemsTaken() const;
    int gemsTotal() const { return static_cast<int>(gems_.size()); }
    // Seconds left of the time limit (the limit itself while none is set).
    float timeLeft() const;

private:
    void onStart() override;
    void onFrame() override;
    void lose(const std::string& reason);
    void stopHazards();
    void showCounts();
    void ShowRestart();

    Ref<CourseCharacter> character;
    Ref<SceneObject> levelRestart;
    float panelDelay = 0.6f;
    float timeLimit = 0;  // seconds; 0: no limit
    Ref<TextLabel> livesText;
    Ref<TextLabel> timeText;
    Ref<TextLabel> gemsText;
    std::string livesPrefix;
    std::string timePrefix;
    std::string gemsPrefix;
    std::string outOfLives;  // the restart panel's reason when the last life goes
    std::string outOfTime;   // ... and when the time runs out
    std::vector<std::string> stopAtEnd;  // data names of the components that stop

    Ref<SceneObject> levelComplete_;  // the finish shows the complete panel itself
    EndPanels panels_{levelComplete_, levelRestart};
    std::vector<Ref<DownhillGem>> gems_;
    float elapsed_ = 0;
};

}  // namespace mh
