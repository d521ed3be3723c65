/*
 * Keeps a level's first outcome and switches on the panel that goes with it. decide is the gate:
 * lose goes on only when it returns true, while show and setReason do not ask it, so a manager can
 * call them later.
 */
#include "shell/end_panels.h"

#include <string>

#include "engine/ui/text_label.h"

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
    // Any outcome but Won picks the restart panel above, so Open has to be turned away here.
    if (outcome != Outcome::Open && panel) panel->setActive(true);
}

void EndPanels::lose(std::string_view reason) {
    if (!decide(Outcome::Lost)) return;
    setReason(reason);
    show(Outcome::Lost);
}

void EndPanels::setReason(std::string_view reason) const {
    writeReason(restart_.get(), reason);
}

void EndPanels::writeReason(const SceneObject* panel, std::string_view reason) {
    if (!panel) return;
    SceneObject* child = panel->transform().find("Reason");
    if (TextLabel* label = child ? child->getComponent<TextLabel>() : nullptr) label->setText(std::string(reason));
}

}  // namespace mh
