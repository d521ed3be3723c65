#pragma once
// The UI a game includes: canvases, rects, texts, fill images, buttons and
// the on-screen joystick, with the system that gives them the pointer.
// Layout rules and units: docs/ui.md.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/landscape_rect.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace mh {

// Registers Canvas, UiRect, LandscapeRect, TextLabel, Image, Button and Joystick (once).
void registerUiTypes();

}  // namespace mh
