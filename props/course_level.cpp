/*
 * Runs a level from its start to one outcome. onStart gathers the gems, onFrame adds up the time
 * and looks for a loss, and the finish calls Win. Whichever of Win and lose() first gets a yes
 * from panels_.decide settles the level and stops the hazards. From then on onFrame returns at
 * once, so the clock and the counts on screen stay as they were.
 */
#include "props/course_level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "props/course_character.h"
#include "props/downhill_gem.h"

namespace mh {

void CourseLevel::describe(TypeInfo<CourseLevel>& t) {
    t.field("character", &CourseLevel::character);
    t.field("levelRestart", &CourseLevel::levelRestart);
    t.field("panelDelay", &CourseLevel::panelDelay);
    t.field("timeLimit", &CourseLevel::timeLimit);
    t.field("livesText", &CourseLevel::livesText);
    t.field("timeText", &CourseLevel::timeText);
    t.field("gemsText", &CourseLevel::gemsText);
    t.field("livesPrefix", &CourseLevel::livesPrefix);
    t.field("timePrefix", &CourseLevel::timePrefix);
    t.field("gemsPrefix", &CourseLevel::gemsPrefix);
    t.field("outOfLives", &CourseLevel::outOfLives);
    t.field("outOfTime", &CourseLevel::outOfTime);
    t.field("stopAtEnd", &CourseLevel::stopAtEnd);
    // lose() asks for this method by its name through invokeLater, so the two strings must stay
    // the same.
    t.method("ShowRestart", &CourseLevel::ShowRestart);
}

void CourseLevel::onStart() {
    panels_.hideBoth();
    if (!character) Log::debug("CourseLevel: " + name() + " has no character; nothing can lose the level");
    // The list is filled once, so gemsTotal() stays fixed for the level: a gem already on its way
    // out is not counted, and one created later is not added.
    object().scene().forEachObject([this](SceneObject& o) {
        if (DownhillGem* gem = o.getComponent<DownhillGem>(); gem && !o.destroyRequested()) gems_.emplace_back(gem);
    });
    showCounts();
}

void CourseLevel::onFrame() {
    if (decided()) return;
    elapsed_ += Time::deltaTime();
    // Lives are tested before time: when both run out in one frame, the panel gives the reason for
    // lives.
    if (character && character->outOfLives())
        lose(outOfLives);
    else if (timeLimit > 0 && elapsed_ >= timeLimit)
        lose(outOfTime);
    // Runs in the losing frame too, so the labels show the last state, such as a clock at 0.
    showCounts();
}

bool CourseLevel::Win() {
    if (!panels_.decide(EndPanels::Outcome::Won)) return false;
    stopHazards();
    return true;
}

void CourseLevel::lose(const std::string& reason) {
    if (!panels_.decide(EndPanels::Outcome::Lost)) return;
    // Only a loss stops the character here; Win() leaves that to the finish.
    if (character) character->Stop();
    stopHazards();
    panels_.setReason(reason);
    invokeLater(this, "ShowRestart", panelDelay);
}

void CourseLevel::ShowRestart() {
    panels_.show(EndPanels::Outcome::Lost);
}

void CourseLevel::stopHazards() {
    // Disabled, a component gets no more frames, steps or contacts: the
    // blades hang, the sweeper and the sentries stand, a shot in flight
    // no longer throws.
    object().scene().forEachObject([this](SceneObject& o) {
        for (const auto& c : o.components()) {
            const TypeDesc* type = c->type();
            if (type && std::find(stopAtEnd.begin(), stopAtEnd.end(), type->name) != stopAtEnd.end())
                c->setEnabled(false);
        }
    });
}

int CourseLevel::gemsTaken() const {
    // A taken gem shows up in one of two ways: its handle is empty once the object is gone, or the
    // object is still there with its removal requested. Testing both counts the gem in the frame
    // it is taken.
    return static_cast<int>(std::count_if(gems_.begin(), gems_.end(), [](const Ref<DownhillGem>& g) {
        return !g || g->object().destroyRequested();
    }));
}

float CourseLevel::timeLeft() const {
    // The last frame usually overshoots: with a limit of 60 and 60.01 elapsed this gives 0, not
    // -0.01.
    return std::max(0.0f, timeLimit - elapsed_);
}

void CourseLevel::showCounts() {
    if (livesText && character) livesText->setText(livesPrefix + std::to_string(character->livesLeft()));
    if (gemsText) gemsText->setText(gemsPrefix + std::to_string(gemsTaken()) + "/" + std::to_string(gemsTotal()));
    // Whole seconds, rounded up: the clock reads 0 only when the time is out.
    if (timeText && timeLimit > 0)
        timeText->setText(timePrefix + std::to_string(static_cast<int>(std::ceil(timeLeft()))));
}

}  // namespace mh
