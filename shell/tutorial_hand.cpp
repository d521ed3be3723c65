#include "shell/tutorial_hand.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "engine/data/registry.h"

namespace mh {

void EducationBase::onStart() {
    // The level manager enables this on level 1 only; the test is made again
    // here so no other level ever shows the hands.
    if (readKey(row_.key) != 1) return;
    for (const Ref<SceneObject>& hand : _handM)
        if (hand) hand->setActive(true);
}

void HandMove::describe(TypeInfo<HandMove>& t) {
    t.field("_handM", &HandMove::_handM);
    t.field("_finishX", &HandMove::_finishX);
    t.field("_finishY", &HandMove::_finishY);
    t.field("_timeMove", &HandMove::_timeMove);
    t.field("_countTap", &HandMove::_countTap);
    t.method("KillHand", &HandMove::KillHand);
}

void HandMove::onStart() {
    if (!_handM) return;
    MoveUI(*_handM, {_finishX, _finishY}, _timeMove, 0, Ease::InBack);
}

void HandMove::MoveUI(UiRect& _transform, Vec2 position, float moveTime, float delayTime, Ease ease) {
    // The callback holds a handle, not `this`: the rect may outlive this hand.
    tweenAnchoredPosition(_transform, position, moveTime)
        .setDelay(delayTime)
        .setEase(ease)
        .setLoops(_countTap, LoopType::Yoyo)
        .onComplete([self = Ref<HandMove>(this)] {
            if (self) self->KillHand();
        });
}

void HandMove::KillHand() {
    destroy(&object());
}

void HandMove::removeAll(const Scene& scene) {
    std::vector<Ref<HandMove>> hands;
    for (Component* c : scene.liveComponents())
        if (auto* hand = dynamic_cast<HandMove*>(c)) hands.emplace_back(hand);
    for (const Ref<HandMove>& hand : hands)
        if (hand) hand->KillHand();
}

namespace {
template <std::size_t... I>
void registerAll(std::index_sequence<I...>) {
    (registerType<Education<I>>(std::string(kEducationRows[I].type)), ...);
}
}  // namespace

void registerTutorialHand() {
    registerAll(std::make_index_sequence<std::size(kEducationRows)>{});
    registerType<HandMove>("HandMove");
}

}  // namespace mh
