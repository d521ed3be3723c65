#pragma once
// On the restart panel: when the panel is shown it writes why the level was
// lost (touched the road, left the safe zone, fell off) into its label. The
// three texts are scene data.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text_label.h"

namespace mh {

template <class C>
class TypeInfo;
class LoaderFall;

class LossReasonText final : public Component {
public:
    static void describe(TypeInfo<LossReasonText>& t);

private:
    void onEnable() override;

    Ref<LoaderFall> loaderFall;
    Ref<TextLabel> label;
    std::string roadText;
    std::string bandText;
    std::string fallText;
};

}  // namespace mh
