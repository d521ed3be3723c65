/*
 * Enters the component classes of the box-clearing puzzle in the type registry, each under a text
 * name, and adds two content validators, all from one function that may be called repeatedly.
 */
#include "games/clearbox/clearbox.h"

#include "engine/data/registry.h"
#include "games/clearbox/camera_control.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/clearbox_content_check.h"
#include "games/clearbox/draw_point.h"
#include "games/clearbox/level_controller.h"
#include "games/clearbox/loader_contact.h"
#include "games/clearbox/loader_fall.h"
#include "games/clearbox/loader_player.h"
#include "games/clearbox/loss_reason_text.h"
#include "games/clearbox/moving_playr.h"
#include "games/clearbox/scroll_down_btn.h"

namespace mh {

void registerClearBoxTypes() {
    // The flag is set before the work starts, so a later call returns at once and neither a type
    // nor a validator is entered twice. A new component needs its line below this guard.
    static bool done = false;
    if (done) return;
    done = true;
    registerType<LevelController>("LevelController");
    registerType<clearBox>("clearBox");
    registerType<Platforma>("Platforma");
    registerType<Doroga>("Doroga");
    registerType<LoaderPlayer>("LoaderPlayer");
    registerType<CameraControl>("CameraControl");
    registerType<LoaderFall>("LoaderFall");
    registerType<LossReasonText>("LossReasonText");
    registerType<MovingPlayr>("MovingPlayr");
    registerType<ScrollDownBtn>("ScrollDownBtn");
    registerType<DrawPoint>("DrawPoint");
    ContentValidators::add("box-clearing levels", validateClearBoxLevels);
    ContentValidators::add("scene gravity", validateSceneGravity);
}

}  // namespace mh
