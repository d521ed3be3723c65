#include "games/clearbox/loss_reason_text.h"

#include "engine/data/registry.h"
#include "games/clearbox/loader_fall.h"

namespace mh {

void LossReasonText::describe(TypeInfo<LossReasonText>& t) {
    t.field("loaderFall", &LossReasonText::loaderFall);
    t.field("label", &LossReasonText::label);
    t.field("roadText", &LossReasonText::roadText);
    t.field("bandText", &LossReasonText::bandText);
    t.field("fallText", &LossReasonText::fallText);
}

// The panel is hidden until the level is lost, so its enable step comes
// right after the rule that lost it; with no rule known the label keeps its text.
void LossReasonText::onEnable() {
    if (!loaderFall || !label) return;
    switch (loaderFall->loss()) {
        case LoaderLoss::Road:
            label->setText(roadText);
            break;
        case LoaderLoss::Band:
            label->setText(bandText);
            break;
        case LoaderLoss::Fall:
            label->setText(fallText);
            break;
        case LoaderLoss::None:
            break;
    }
}

}  // namespace mh
