#pragma once
// The audio module, the one header a game includes: clips (synthesised or
// WAV), AudioSource, the backend seam and the audio system.
//
//   source->playOneShot(buttonPress);          // a clip field set in scene data
//   music->play();  music->isPlaying();  music->time();
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace mh {

// AudioSource and the content check of every clip under content/audio/ (once per process).
void registerAudioTypes();

}  // namespace mh
