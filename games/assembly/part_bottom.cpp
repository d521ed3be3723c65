#include "games/assembly/part_bottom.h"

#include <cmath>
#include <sstream>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "shell/sound_manager.h"

namespace mh {

Event PartBottom::OnPartSum;

namespace {

// The puzzle lies in the z = 0 plane: only x and y of the pointer count.
// Picking needs the main camera too, so without one no pointer step comes.
bool worldPoint(Vec2 screen, Vec2& out) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    out = camera->screenToWorldPoint({screen.x, screen.y, 0}).xy();
    return true;
}

bool pointerWorldPoint(Vec2& out) { return worldPoint(Input::pointerPosition(), out); }

}  // namespace

void PartBottom::describe(TypeInfo<PartBottom>& t) {
    t.field("partTop", &PartBottom::partTop);
    t.field("scaleLevel", &PartBottom::scaleLevel);
}

void PartBottom::onStart() {
    startPosition = transform().position().xy();
    mouseButtonReleased = false;
    colliderPart = getComponent<BoxCollider2D>();
    scalePart = transform().localScale().x;
    std::ostringstream line;
    line << scalePart;
    Log::debug(line.str());
}

void PartBottom::onPointerDown() {
    Vec2 p;
    // The grab offset is from where the finger landed, even if it moved on
    // in the same frame: the part then follows it from the first drag.
    if (mouseButtonReleased || !worldPoint(Input::pointerPressPosition(), p)) return;
    // Taken again mid-shake: it starts from its tray place.
    if (killTweensOf(*this) > 0) transform().setPosition({startPosition.x, startPosition.y, 0});
    dragged_ = false;
    const Vec3 part = transform().position();
    deltaX = p.x - part.x;
    deltaY = p.y - part.y;
}

void PartBottom::onPointerDrag() {
    if (mouseButtonReleased || !pointerWorldPoint(mousePos)) return;
    const Vec2 to{mousePos.x - deltaX, mousePos.y - deltaY};
    // A finger held still (or trembling) has not carried the part anywhere.
    if (std::fabs(to.x - startPosition.x) > kMovedAway || std::fabs(to.y - startPosition.y) > kMovedAway)
        dragged_ = true;
    transform().setPosition({to.x, to.y, 0});
    transform().setLocalScale({scaleLevel, scaleLevel, 1});
}

void PartBottom::onPointerUp() {
    const Vec3 part = transform().position();
    const Vec3 top = partTop ? partTop->transform().position() : part;
    const float dx = std::fabs(part.x - top.x);
    const float dy = std::fabs(part.y - top.y);
    if (partTop && dx <= kSnapWindow && dy <= kSnapWindow && !mouseButtonReleased) {
        transform().setPosition({top.x, top.y, 0});
        mouseButtonReleased = true;
        OnPartSum.raise();
        if (colliderPart) colliderPart->setEnabled(false);
        SoundManager::play(FxTypes::PLACEPART);
        return;
    }
    // A placed part never comes here (its collider is off), but if it did
    // it must stay on the truck rather than jump back to the tray.
    if (mouseButtonReleased) return;
    transform().setPosition({startPosition.x, startPosition.y, 0});
    transform().setLocalScale({scalePart, scalePart, 1});
    if (dragged_) shakeBack();
}

void PartBottom::shakeBack() {
    dragged_ = false;
    SoundManager::play(FxTypes::BOX);
    const Vec2 home = startPosition;
    tweenFloat(*this, 0, 1, kShakeSeconds, [this, home](float k) {
        const float swing = kShakeAmplitude * (1 - k) * std::sin(k * 6 * kPi);
        transform().setPosition({home.x + swing, home.y, 0});
    }).setEase(Ease::Linear);
}

}  // namespace mh
