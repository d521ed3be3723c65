#pragma once
// A level manager's two end panels, level complete and restart: both hidden
// when the level starts, then one of them shown. A level has one outcome, the
// first that comes: a car still held after a crash may yet reach the finish,
// and a ship may hit a car standing at it, but the player keeps the panel
// already decided.
//
// Why a level was lost is shown on the restart panel: a TextLabel on its
// child "Reason" takes the text given to lose(). The texts are the games'
// scene data; a panel without the child shows none.
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace mh {

class EndPanels {
public:
    enum class Outcome { Open, Won, Lost };

    // The manager's own panel fields, read each time they are used: the scene
    // data fills them after the manager is made.
    EndPanels(const Ref<SceneObject>& levelComplete, const Ref<SceneObject>& levelRestart)
        : complete_(levelComplete), restart_(levelRestart) {}

    // The level starts: neither panel shows. (What was decided stays decided.)
    void hideBoth() const;
    // Takes `outcome` (Won or Lost) as the level's if it has none yet; false
    // when the level was decided already.
    bool decide(Outcome outcome);
    // Shows the panel of `outcome` (Won: level complete, Lost: restart), for a
    // manager that decides at once and shows after a pause.
    void show(Outcome outcome) const;
    // Decides and shows in one: a later outcome shows nothing.
    void end(Outcome outcome) {
        if (decide(outcome)) show(outcome);
    }
    // Lost, saying why: the reason is written only when this outcome is the
    // level's, so a later loss cannot rewrite the panel already shown.
    void lose(std::string_view reason);
    // Writes the restart panel's reason without deciding, for a manager that
    // decides at once and shows after a pause.
    void setReason(std::string_view reason) const;

    Outcome outcome() const { return outcome_; }
    // The reason writer itself, for a manager that shows its restart panel
    // on its own: the TextLabel of `panel`'s child "Reason", if it has one.
    static void writeReason(const SceneObject* panel, std::string_view reason);
    bool open() const { return outcome_ == Outcome::Open; }

private:
    const Ref<SceneObject>& complete_;
    const Ref<SceneObject>& restart_;
    Outcome outcome_ = Outcome::Open;
};

}  // namespace mh
