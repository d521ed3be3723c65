#pragma once
// Colour helpers the renderer dresses unstyled UI with, and the palette a
// scene carries (engine/core/look.h): the sky behind its scenes and the
// colours of UI elements that scene data leaves at their default white.
// Scene data that sets a colour always wins; the palette only dresses what
// nobody styled, so no default grey or white box is left where a player looks.
#include "engine/core/look.h"
#include "engine/math/math.h"

namespace mh {

// Colour helpers for shading UI (pressed looks, shadows, gradients).
Color shade(Color c, float factor);  // factor < 1 darker, > 1 lighter, alpha kept
Color mix(Color a, Color b, float t);
// Perceived brightness, 0-1 (for choosing a readable text colour).
float luminance(Color c);

}  // namespace mh
