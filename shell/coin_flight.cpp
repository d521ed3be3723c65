/*
 * Moves one shared coin image from a pickup's place on screen to the counter. onWake hides the
 * image, flyFrom shows it and starts the tween, and the tween's end hides it again. When the
 * image, target, canvas or camera is missing, flyFrom does nothing.
 */
#include "shell/coin_flight.h"

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

namespace mh {

void CoinFlight::describe(TypeInfo<CoinFlight>& t) {
    t.field("coin", &CoinFlight::coin);
    t.field("target", &CoinFlight::target);
    t.field("duration", &CoinFlight::duration, Sign::Positive, 10);
}

void registerCoinFlight() {
    registerType<CoinFlight>("CoinFlight");
}

void CoinFlight::onWake() {
    if (!target) target = getComponent<UiRect>();
    if (coin) coin->object().setActive(false);
}

void CoinFlight::flyFrom(Vec3 worldPoint) {
    if (!coin || !target) return;
    const Canvas* canvas = coin->canvas();
    const Camera* camera = Camera::main();
    if (!canvas || !camera) return;
    const Vec3 onScreen = camera->worldToScreenPoint(worldPoint);
    if (onScreen.z <= 0) return;  // behind the camera: nothing to fly from
    // A second pickup in mid-flight restarts the same image from the new point; the old tween
    // would otherwise go on moving it as well.
    killTweensOf(*coin);
    coin->object().setActive(true);
    coin->setAnchoredPosition(canvas->canvasPoint(onScreen.xy()));
    // The callback holds its own handle and not this component, and tests it because the image may
    // be gone by the time the tween ends.
    Ref<UiRect> flying = coin;
    tweenAnchoredPosition(*coin, canvas->canvasPoint(target->rect().center()), duration)
        .setEase(Ease::InQuad)
        .onComplete([flying] {
            if (flying) flying->object().setActive(false);
        });
}

}  // namespace mh
