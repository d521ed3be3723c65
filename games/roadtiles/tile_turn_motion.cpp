#include "games/roadtiles/tile_turn_motion.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/tween/ease.h"
#include "games/roadtiles/quarter_turn.h"
#include "games/roadtiles/road_rotation.h"

namespace mh {

void TileTurnMotion::describe(TypeInfo<TileTurnMotion>& t) {
    t.field("turnTime", &TileTurnMotion::turnTime, Sign::NotNegative, 10);
    t.field("flashTime", &TileTurnMotion::flashTime, Sign::NotNegative, 10);
    t.field("flashColor", &TileTurnMotion::flashColor);
    t.field("flashStrength", &TileTurnMotion::flashStrength, Sign::NotNegative, 1);
}

void registerTileTurnMotion() {
    registerType<TileTurnMotion>("TileTurnMotion");
}

// After the tile's own start step (it comes first on the object): the start
// turn is where the level begins, not a motion.
void TileTurnMotion::onStart() {
    tile_ = getComponent<RoadTile>();
    for (SceneObject* child : transform().children()) {
        Transform& t = child->transform();
        pieces_.push_back({Ref<SceneObject>(child), t.localPosition(), t.localRotation()});
        if (Shape* shape = child->getComponent<Shape>()) paints_.push_back({Ref<Shape>(shape), shape->color});
    }
    lastYaw_ = yawOf(transform());
    wasCounted_ = tile_ && tile_->counted();
}

// After the tile's own click step: what the tap (and its snap) turned is
// what the children now swing through.
void TileTurnMotion::onClick() {
    const float yaw = yawOf(transform());
    float turned = std::fmod(yaw - lastYaw_ + 360.0f, 360.0f);
    // A straight looks the same turned half round, and its fold of 180 onto
    // 0 reads as a quarter turn back: it swings forward like every tap.
    if (tile_ && tile_->kind().straight) turned = std::fmod(turned, 180.0f);
    if (turned > 180) turned -= 360;
    lastYaw_ = yaw;
    if (turned != 0 && turnTime > 0) {
        turnFrom_ = turnLeft_ + turned;
        turnLeft_ = turnFrom_;
        turnStart_ = Time::timePrecise();
    }
    const bool counted = tile_ && tile_->counted();
    if (counted && !wasCounted_ && flashStrength > 0 && flashTime > 0) {
        flashStart_ = Time::timePrecise();
        flashAge_ = 0;
    }
    wasCounted_ = counted;
}

void TileTurnMotion::onLateFrame() {
    const double now = Time::timePrecise();
    if (!moving()) {
        // Turned by anything but a tap (a level check setting it right): no motion.
        lastYaw_ = yawOf(transform());
        wasCounted_ = tile_ && tile_->counted();
        return;
    }
    if (turnLeft_ != 0) {
        const float t = clamp01(static_cast<float>(now - turnStart_) / turnTime);
        turnLeft_ = t >= 1 ? 0 : turnFrom_ * (1 - evaluateEase(Ease::OutBack, t));
    }
    if (flashAge_ >= 0) {
        flashAge_ = static_cast<float>(now - flashStart_);
        if (flashAge_ >= flashTime) flashAge_ = -1;
    }
    if (!moving()) {
        settle();
        return;
    }
    showTurn(-turnLeft_);
    showFlash(flashAge_ >= 0 ? flashStrength * (1 - flashAge_ / flashTime) : 0);
}

void TileTurnMotion::showTurn(float degrees) {
    const Quat q = Quat::angleAxis(degrees, Vec3::up());
    for (const Piece& p : pieces_)
        if (SceneObject* o = p.object.get()) {
            o->transform().setLocalPosition(q * p.position);
            o->transform().setLocalRotation(q * p.rotation);
        }
}

void TileTurnMotion::showFlash(float amount) {
    for (const Paint& p : paints_)
        if (Shape* s = p.shape.get())
            s->color = {p.color.r + (flashColor.r - p.color.r) * amount,
                        p.color.g + (flashColor.g - p.color.g) * amount,
                        p.color.b + (flashColor.b - p.color.b) * amount, p.color.a};
}

void TileTurnMotion::settle() {
    for (const Piece& p : pieces_)
        if (SceneObject* o = p.object.get()) {
            o->transform().setLocalPosition(p.position);
            o->transform().setLocalRotation(p.rotation);
        }
    for (const Paint& p : paints_)
        if (Shape* s = p.shape.get()) s->color = p.color;
    turnLeft_ = 0;
    flashAge_ = -1;
}

}  // namespace mh
