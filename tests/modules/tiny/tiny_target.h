#pragma once
// The fixture game's one component: a target that is won after `hitsToWin`
// hits (its button calls Hit). Stores "TinyGameWon" and shows the count.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class TextLabel;

class TinyTarget final : public Component {
public:
    static void describe(TypeInfo<TinyTarget>& t);
    static inline Event OnWin;  // process-wide, like the real games' events: the test reset clears it

    int hitsToWin = 3;
    Ref<TextLabel> countText;

    int hits() const { return hits_; }

private:
    void onStart() override;
    void Hit();
    void show();

    int hits_ = 0;
};

}  // namespace mh
