/*
 * Skips empty muzzle slots and plays the sound once per volley, however many bolts appear; a
 * shooter without an audio source fires silently.
 */
#include "games/shooter/volley.h"

#include "engine/audio/audio.h"

namespace mh {

void fireVolley(const Template& shot, const std::vector<Ref<SceneObject>>& muzzles, const Component& shooter) {
    for (const Ref<SceneObject>& muzzle : muzzles)
        if (muzzle) instantiate(shot, muzzle->transform().position(), muzzle->transform().rotation());
    if (AudioSource* audio = shooter.getComponent<AudioSource>()) audio->play();
}

}  // namespace mh
