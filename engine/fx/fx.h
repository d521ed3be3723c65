#pragma once
// The visual component types: what the renderer will draw and what game code
// drives — shapes, sprites, lines, particle effects and animators. The camera
// lives in engine/core/camera.h; it is registered here with the rest.
#include "engine/core/camera.h"
#include "engine/fx/animator.h"
#include "engine/fx/line.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/shape.h"
#include "engine/fx/sprite.h"

namespace mh {

// Registers Camera, Shape, Sprite, Line, ParticleEffect and Animator (once).
void registerFxTypes();

}  // namespace mh
