/*
 * Runs a truck's engine loops from two inputs: the camera's distance decides whether the sources
 * exist, and the truck's shared speed decides how loud they are. Each frame first starts or stops
 * the sources, then moves a smoothed throttle and turns it into volumes. Sources start silent and
 * get their level in that same frame.
 */
#include "games/roadtiles/car_audio_game4.h"

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "games/roadtiles/move_truck_petnashki.h"

namespace mh {

namespace {
constexpr float kThrottleRate = 1.5f;  // per second: the engine takes about 0.7 s to spin up
constexpr float kDriveVolume = 0.55f;
constexpr float kIdleVolume = 0.18f;

void setVolume(const Ref<AudioSource>& source, float volume) {
    // An unset source is skipped, which is how Simple gets by with just the high accelerating
    // loop.
    if (source) source->volume = volume;
}
}  // namespace

void CarAudioGame4::describe(TypeInfo<CarAudioGame4>& t) {
    t.field("engineSoundStyle", &CarAudioGame4::engineSoundStyle);
    t.field("lowAccelClip", &CarAudioGame4::lowAccelClip);
    t.field("lowDecelClip", &CarAudioGame4::lowDecelClip);
    t.field("highAccelClip", &CarAudioGame4::highAccelClip);
    t.field("highDecelClip", &CarAudioGame4::highDecelClip);
    t.field("pitchMultiplier", &CarAudioGame4::pitchMultiplier);
    t.field("lowPitchMin", &CarAudioGame4::lowPitchMin);
    t.field("lowPitchMax", &CarAudioGame4::lowPitchMax);
    t.field("highPitchMultiplier", &CarAudioGame4::highPitchMultiplier);
    t.field("maxRolloffDistance", &CarAudioGame4::maxRolloffDistance, Sign::NotNegative);
    t.field("dopplerLevel", &CarAudioGame4::dopplerLevel);
    t.field("useDoppler", &CarAudioGame4::useDoppler);
}

void CarAudioGame4::registerEnums() {
    registerEnum<EngineAudioOptions>(
        {{"Simple", EngineAudioOptions::Simple}, {"FourChannel", EngineAudioOptions::FourChannel}});
}

void CarAudioGame4::onFrame() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const float d2 = (camera->transform().position() - transform().position()).sqrLength();
    // Both sides are squared, which spares a square root: a distance of 500 is compared as 250000.
    const float r2 = maxRolloffDistance * maxRolloffDistance;
    // Strict both ways: at exactly the distance nothing changes.
    if (m_StartedSound && d2 > r2)
        StopSound();
    else if (!m_StartedSound && d2 < r2)
        StartSound();
    // Called out of range too, so the throttle keeps tracking the truck and the sound comes back
    // at the right level.
    followSpeed();
}

void CarAudioGame4::StartSound() {
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    m_StartedSound = true;
}

void CarAudioGame4::StopSound() {
    // Every source on the truck, also any this component did not make.
    for (AudioSource* source : object().getComponents<AudioSource>()) destroy(source);
    m_StartedSound = false;
}

AudioSource* CarAudioGame4::SetUpEngineAudioSource(const ClipRef& clip) {
    AudioSource* source = object().addComponent<AudioSource>();
    source->clip = clip;
    // Silent until followSpeed sets the level, so a new loop does not burst in at full volume.
    source->volume = 0;
    source->loop = true;
    source->minDistance = 5;
    source->maxDistance = maxRolloffDistance;
    source->dopplerLevel = 0;
    // Playing starts a clip from its beginning, so the random place is set after.
    source->play();
    // Separate random places keep loops started together from running in step; an empty clip has
    // no length to pick from.
    if (clip) source->setTime(Random::range(0.0f, clip->length()));
    return source;
}

void CarAudioGame4::followSpeed() {
    const float target = MoveTruckPetnashki::SpeedTankTrack / MoveTruckPetnashki::kDriveSpeed;
    // Compared before throttle_ moves, or the last step down to the target would no longer count
    // as slowing.
    const bool slowing = target < throttle_;
    // A 0.02 s frame moves it by at most 0.03, so going from 0 to 1 takes 34 such frames.
    throttle_ = moveTowards(throttle_, clamp01(target), kThrottleRate * Time::deltaTime());
    if (!m_StartedSound) return;
    // At throttle 0.5 the accelerating loops get 0.275 and 0.22, the low decelerating one 0.09,
    // and the high decelerating one 0.1925 while slowing, otherwise 0.
    setVolume(m_HighAccel, kDriveVolume * throttle_);
    setVolume(m_LowAccel, 0.8f * kDriveVolume * throttle_);
    setVolume(m_LowDecel, kIdleVolume * (1 - throttle_));
    setVolume(m_HighDecel, slowing ? 0.7f * kDriveVolume * throttle_ : 0);
}

}  // namespace mh
