#pragma once
// What a crash looks like, the same in every driving game: debris bursting
// from the point of impact and a short shake of the camera that dies away.
// One object in the scene carries it; the game's level manager moves it to
// the crash and calls playAt (or `Play` by name, where it stands). How many
// pieces, how hard and how long the shake are scene data.
//
// Neither the debris nor the shake draws a random number, so a crash leaves
// the game's random sequence alone; the shake leaves the camera exactly where
// it found it, or where its own follow step has since put it.
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/fx/fx.h"

namespace mh {

class CrashEffect final : public Component {
public:
    static void describe(TypeInfo<CrashEffect>& t);

    void Play();
    void playAt(Vec3 worldPoint);
    // At the first active object with `tag` (the player's car), or where it
    // stands when there is none.
    void playOn(std::string_view tag);
    bool shaking() const { return shaking_; }

    Ref<ParticleEffect> debris;  // its own ParticleEffect when the scene names none
    int pieces = 24;
    float shakeTime = 0.35f;       // seconds
    float shakeAmount = 0.25f;     // world units at the start, falling to 0
    Ref<SceneObject> shakeCamera;  // the main camera when the scene names none

private:
    void onWake() override;
    void onLateFrame() override;
    void onDisable() override;
    void settle();

    double shakeStart_ = 0;
    bool shaking_ = false;
    Ref<SceneObject> shaken_;
    Vec3 base_;    // the camera's place without the shake
    Vec3 offset_;  // the offset given last frame
};

void registerCrashEffect();

}  // namespace mh
