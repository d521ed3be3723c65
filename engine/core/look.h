#pragma once
// A scene's look where its data leaves colours to the engine: the sky behind
// it and the colours of UI elements left at their default white. The content
// names its palettes (content/palettes.json), a scene file picks one by name
// (`"look": {"palette": "hub"}`), the loader resolves it and the scene
// carries it for the renderer.
#include <string>

#include "engine/math/math.h"

namespace mh {

struct Palette {
    // As content/palettes.json names it; empty: the built-in look below, for
    // a scene that no palette file dresses (a bare content folder of a test,
    // the engine's empty scene before the first load). Plain greys, readable.
    std::string name;
    // The background, top to bottom, when no camera clears the screen.
    Color skyTop{0.42f, 0.47f, 0.55f, 1};
    Color skyBottom{0.78f, 0.8f, 0.84f, 1};
    Color panel = Color::white();         // an unstyled panel image
    Color button{0.35f, 0.4f, 0.48f, 1};  // an unstyled button
    Color buttonText = Color::white();    // a default-coloured label on a button
    Color text{0.12f, 0.12f, 0.15f, 1};   // a default-coloured label elsewhere
    Color accent{0.45f, 0.65f, 0.9f, 1};  // fill bars and highlights left white
};

}  // namespace mh
