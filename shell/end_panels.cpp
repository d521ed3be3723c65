#include "shell/end_panels.h"

namespace mh {

void EndPanels::hideBoth() const {
    if (complete_) complete_->setActive(false);
    if (restart_) restart_->setActive(false);
}

bool EndPanels::decide(Outcome outcome) {
    if (!open() || outcome == Outcome::Open) return false;
    outcome_ = outcome;
    return true;
}

void EndPanels::show(Outcome outcome) const {
    const Ref<SceneObject>& panel = outcome == Outcome::Won ? complete_ : restart_;
    if (outcome != Outcome::Open && panel) panel->setActive(true);
}

}  // namespace mh
