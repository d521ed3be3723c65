#pragma once
// Draws a line once, at start, through the positions of a list of anchors.
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/line.h"

namespace mh {

template <class T>
class TypeInfo;

class LineRend final : public Component {
public:
    static void describe(TypeInfo<LineRend>& t);

private:
    void onStart() override;

    Ref<Line> _lineRenderer;
    std::vector<Ref<SceneObject>> _pointTransforms;
};

}  // namespace mh
