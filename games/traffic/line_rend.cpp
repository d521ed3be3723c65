/*
 * At start, fills the Line on the same object with one point per list entry, reading each anchor's
 * position a single time.
 */
#include "games/traffic/line_rend.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace mh {

void LineRend::describe(TypeInfo<LineRend>& t) {
    t.field("_pointTransforms", &LineRend::_pointTransforms);
}

void LineRend::onStart() {
    _lineRenderer = getComponent<Line>();
    if (!_lineRenderer) {
        Log::debug("LineRend on " + name() + " has no Line to draw.");
        return;
    }
    _lineRenderer->setPositionCount(static_cast<int>(_pointTransforms.size()));
    // An empty entry is skipped but keeps its index, so entry 2 still sets point 2 when entry 1 is
    // empty.
    for (std::size_t i = 0; i < _pointTransforms.size(); ++i)
        if (_pointTransforms[i])
            _lineRenderer->setPosition(static_cast<int>(i), _pointTransforms[i]->transform().position());
}

}  // namespace mh
