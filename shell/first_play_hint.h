#pragma once
// A one-line hint the first time a game is played ("Drag the parts onto the
// truck"): shown by its start step while `storedKey` reads 0 (and, when
// `levelKey` is given, while that counter is at most 1), stored as 1 at
// once so it shows only once, hidden again after `seconds` or at the first
// press. Any game adds one by scene data alone: the component on an active
// object, `label` on a label object that is inactive in the data.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"

namespace mh {

class FirstPlayHint final : public Component {
public:
    static void describe(TypeInfo<FirstPlayHint>& t);

    // Hides the hint now (also what a press or the timer does).
    void HideHint();
    bool showing() const { return showing_; }

private:
    void onStart() override;
    void onFrame() override;

    std::string storedKey;
    std::string levelKey;
    std::string text;
    Ref<TextLabel> label;
    float seconds = 4;

    bool showing_ = false;
    double shownAt_ = 0;
};

void registerFirstPlayHint();

}  // namespace mh
