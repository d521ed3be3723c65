#pragma once
// The look of each mini-game: the sky behind its scenes and the colours of
// UI elements that scene data leaves at their default white. Scene data that
// sets a colour always wins; the palette only dresses what nobody styled, so
// no default grey or white box is left where a player looks.
#include <string_view>

#include "engine/core/math.h"

namespace mh {

struct Palette {
    const char* name;
    Color skyTop, skyBottom;  // the background when no camera clears the screen
    Color panel;              // an unstyled panel image
    Color button;             // an unstyled button
    Color buttonText;         // a default-coloured label on a button
    Color text;               // a default-coloured label elsewhere
    Color accent;             // fill bars and highlights left white
};

// By scene name: "Hub", then "Game1…" to "Game11…" by their number; any
// other scene gets the hub's look.
const Palette& paletteForScene(std::string_view sceneName);

// Colour helpers for shading UI (pressed looks, shadows, gradients).
Color shade(Color c, float factor);  // factor < 1 darker, > 1 lighter, alpha kept
Color mix(Color a, Color b, float t);
// Perceived brightness, 0-1 (for choosing a readable text colour).
float luminance(Color c);

}  // namespace mh
