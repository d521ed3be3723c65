// AudioSource as a scene uses it: play, stop, time, loops, one-shots, what
// the run's dump shows, and clip fields in scene data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace mh {
namespace {

// A half-second tone and a short blip beside the scene file.
constexpr const char* kTone =
    R"({"format": 1, "sampleRate": 8000, "layers": [{"wave": "sine", "frequency": 440, "duration": 0.48, "release": 0.02}]})";
// At 8 kHz this is about 400 samples, a tenth of the tone's length. Its own volume of 0.5 is part
// of the clip and separate from the source volume that the one-shot test checks.
constexpr const char* kBlip =
    R"({"format": 1, "sampleRate": 8000, "layers": [{"wave": "square", "frequency": 880, "duration": 0.05, "volume": 0.5}]})";

// Plays a source from its wake-up step, before that source's own enable step.
class WakeJingle : public Component {
public:
    // The field name registered here is the key the scene JSON uses, so the "speaker" entry in the
    // test scene must match it.
    static void describe(TypeInfo<WakeJingle>& t) { t.field("speaker", &WakeJingle::speaker); }
    Ref<AudioSource> speaker;

private:
    // The reference is used without a check, so a scene with this component must fill in the
    // speaker.
    void onWake() override { speaker->play(); }
};

// Gives each test its own content folder with one scene, S, and two clips. A test builds a Harness
// on that folder, writes S through load(), steps frames by hand and then compares the AudioSource
// with what the recording backend was told.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene JSON names components by type, so this has to be registered before a scene
        // that uses WakeJingle is loaded.
        registerType<WakeJingle>("WakeJingle");
        dir = test::freshDir();
        std::filesystem::remove_all(dir);
        // The clip cache is shared by the whole process. Without this, clips from an earlier
        // test's folder could be found again and the cached clip count would be off.
        clearClipCache();
        test::writeFile(dir / "build.json", R"({"scenes": ["S"]})");
        test::writeFile(dir / "audio" / "tone.json", kTone);
        test::writeFile(dir / "audio" / "blip.json", kBlip);
    }
    // Loads scene S from the fixture folder with these objects.
    bool load(Harness& h, const std::string& objects) {
        // Each call overwrites the same S.json, so a test that reloads "S" by name gets the
        // objects it wrote last.
        test::writeFile(dir / "scenes" / "S.json", test::sceneJson(objects));
        return h.loadScene("S");
    }
    // The fields text is pasted in as raw JSON members without braces. Tests with several objects
    // join the results with a comma.
    static std::string source(const std::string& name, const std::string& fields) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "fields": {)" + fields + "}}]}";
    }
    // The object must exist, because the result of find() is used unchecked.
    static AudioSource* src(Harness& h, const std::string& path) { return h.find(path)->getComponent<AudioSource>(); }
    // Valid only while the recording backend is the one in use. The test that swaps backends keeps
    // its own reference to the new one instead.
    static RecordingBackend& rec(Harness& h) { return *h.engine().system<AudioSystem>()->recording(); }
    std::filesystem::path dir;
};

TEST_F(AudioSourceTest, TimeAdvancesWithGameTimeTimesPitchAndAClipStopsAtItsEnd) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Music", R"("clip": {"clip": "tone"}, "playOnStart": true, "pitch": 2)")));
    AudioSource* music = src(h, "Music");
    EXPECT_FALSE(music->isPlaying());  // plays from its start step, in the first frame
    // The source starts during this frame, and the clip has not moved yet when the frame ends.
    // Later time sums therefore count frames after the first.
    h.step(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0);
    EXPECT_EQ(rec(h).liveVoices(), 1u);
    h.step(9);  // 9 frames later: 0.15 s of game time, 0.3 s of clip
    EXPECT_NEAR(music->time(), 0.3, 1e-4);
    h.step(5);  // 0.4667 s into the 0.5 s clip
    EXPECT_TRUE(music->isPlaying());
    // The 15th frame after the start would land on 0.5 s exactly, where rounding could decide the
    // result. Two steps reach 16 frames, or 0.533 s of clip, which is clearly past the end.
    h.step(2);
    EXPECT_FALSE(music->isPlaying());
    // A finished clip reads as time 0, not as its length.
    EXPECT_FLOAT_EQ(music->time(), 0);
    EXPECT_EQ(rec(h).liveVoices(), 0u);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndKeepsPlaying) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Engine", R"("clip": {"clip": "tone"}, "playOnStart": true, "loop": true)")));
    h.step(43);  // 42 frames after the start: 0.7 s, 0.2 s into the second pass
    AudioSource* engine = src(h, "Engine");
    EXPECT_TRUE(engine->isPlaying());
    // 0.7 s less one full pass of 0.5 s leaves 0.2 s: the overshoot is carried into the next pass
    // instead of being dropped.
    EXPECT_NEAR(engine->time(), 0.2, 1e-4);
    EXPECT_EQ(rec(h).liveVoices(), 1u);
}

TEST_F(AudioSourceTest, StopPlayAndDisablingControlTheOwnVoice) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Music", R"("clip": {"clip": "tone"}, "loop": true)")));
    h.step(1);
    AudioSource* music = src(h, "Music");
    EXPECT_FALSE(music->isPlaying());  // no playOnStart
    music->play();
    // play() was called between frames, so all six frames count: 6 / 60 = 0.1 s. A playOnStart
    // source would have lost the first one.
    h.step(6);
    EXPECT_NEAR(music->time(), 0.1, 1e-4);
    music->play();  // a restart begins at 0 and counts as a new start
    EXPECT_FLOAT_EQ(music->time(), 0);
    // The restart replaces the source's voice; a second one on top of it would give 2 here.
    EXPECT_EQ(rec(h).liveVoices(), 1u);
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(rec(h).liveVoices(), 0u);
    music->play();
    // Switching the object off ends the voice straight away, with no frame needed in between.
    music->object().setActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(rec(h).liveVoices(), 0u);
    music->play();  // an inactive source plays nothing
    EXPECT_FALSE(music->isPlaying());
    // The three starts are the first play(), the restart and the play() after stop(). The call on
    // the inactive object is refused and leaves no entry.
    EXPECT_EQ(h.engine().system<AudioSystem>()->sounds().size(), 3u);
}

TEST_F(AudioSourceTest, ASourceLaterInSceneOrderCanBePlayedFromAWakeUpStep) {
    Harness h(dir.string());
    // Caller comes first in the scene, so its wake-up step calls play() while Speaker has not yet
    // had its own enable step. The source must accept the call at that point and must not reset it
    // when it is enabled.
    ASSERT_TRUE(load(
        h, R"({"name": "Caller", "components": [{"type": "WakeJingle", "fields": {"speaker": {"ref": "Speaker"}}}]},)" +
               source("Speaker", R"("clip": {"clip": "tone"})")));
    // No frame has been stepped: the wake-up steps already ran inside load().
    EXPECT_TRUE(src(h, "Speaker")->isPlaying());
    EXPECT_EQ(rec(h).liveVoices(), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheVoiceAlone) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("SoundManager", R"("clip": {"clip": "tone"}, "volume": 0.5)")));
    h.step(1);
    AudioSource* fx = src(h, "SoundManager");
    ClipResult blip = loadClip("blip");
    ASSERT_TRUE(blip) << blip.error;
    fx->playOneShot(blip.clip);
    // The second argument scales the source's volume: 0.5 * 0.5 = 0.25. The call above leaves it
    // out and plays at the plain 0.5.
    fx->playOneShot(blip.clip, 0.5f);
    fx->playOneShot(nullptr);  // an empty clip field plays nothing
    EXPECT_FALSE(fx->isPlaying());
    const auto& played = rec(h).played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_FLOAT_EQ(played[0].settings.volume, 0.5f);
    EXPECT_FLOAT_EQ(played[1].settings.volume, 0.25f);
    // One-shots are recorded in the played list but do not count as live voices, and isPlaying()
    // ignores them too.
    EXPECT_EQ(rec(h).liveVoices(), 0u);
    fx->setEnabled(false);
    fx->playOneShot(blip.clip);
    // Still the two from before: a disabled source drops one-shots, just as an inactive one drops
    // play().
    EXPECT_EQ(rec(h).played().size(), 2u);
}

// The desktop build's sound device can open after the first frames: the new
// backend takes over the playing voices from where they are, and the run's
// list of sounds is not touched.
TEST_F(AudioSourceTest, ABackendSetMidGameTakesOverThePlayingVoices) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Engine", R"("clip": {"clip": "tone"}, "playOnStart": true, "loop": true)") + "," +
                            source("Horn", R"("clip": {"clip": "tone"}, "playOnStart": true)") + "," +
                            source("Idle", R"("clip": {"clip": "blip"})")));
    // The first frame starts the clips and the next 18 advance them, which gives 18 / 60 = 0.3 s.
    h.step(19);  // 0.3 s into both clips
    AudioSystem& audio = *h.engine().system<AudioSystem>();
    const std::size_t soundsBefore = audio.sounds().size();
    auto device = std::make_unique<RecordingBackend>();
    // Taken before the move, because setBackend() receives the pointer. The object itself stays
    // where it is, so the reference can still be used afterwards.
    RecordingBackend& now = *device;
    audio.setBackend(std::move(device));
    // Idle has a clip but was never started, so only two of the three sources are handed over.
    ASSERT_EQ(now.played().size(), 2u);
    EXPECT_EQ(now.played()[0].source, "Engine");
    EXPECT_NEAR(now.played()[0].offset, 0.3, 1e-4);
    EXPECT_TRUE(now.played()[0].settings.loop);
    EXPECT_EQ(now.played()[1].source, "Horn");
    EXPECT_EQ(now.liveVoices(), 2u);
    // The handover plays voices on the new backend without logging them as new sounds, so the dump
    // does not depend on when a device opens.
    EXPECT_EQ(audio.sounds().size(), soundsBefore);
    // 33 frames after the start is 0.55 s, past the end of the 0.5 s horn, while the engine has
    // wrapped round to 0.05 s.
    h.step(15);  // the horn ends on the new backend; the loop goes on there
    EXPECT_EQ(now.liveVoices(), 1u);
    src(h, "Engine")->stop();
    EXPECT_EQ(now.liveVoices(), 0u);
}

TEST_F(AudioSourceTest, TheDumpListsEveryOneShotAndStartedSourceWithTimeClipAndObject) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Music", R"("clip": {"clip": "tone"}, "playOnStart": true)") + "," +
                            source("SoundManager", R"("clip": {"clip": "blip"})")));
    // The music starts in frame 1, stamped 1 / 60 = 0.016667. The one-shots are called after frame
    // 6 and stamped 6 / 60 = 0.1.
    h.step(6);
    ClipResult blip = loadClip("blip");
    src(h, "SoundManager")->playOneShot(blip.clip);
    src(h, "SoundManager")->playOneShot(blip.clip);
    // The whole list is compared, so the order matters, equal one-shots must not be merged, and
    // SoundManager may not appear for a voice it never started.
    EXPECT_EQ(h.dump()["sounds"], json::parse(R"([
        {"t": 0.016667, "clip": "tone", "source": "Music"},
        {"t": 0.1, "clip": "blip", "source": "SoundManager"},
        {"t": 0.1, "clip": "blip", "source": "SoundManager"}])"));
}

TEST_F(AudioSourceTest, APlacedVoiceFollowsItsObjectAndTheEarIsTheMainCamera) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, R"({"name": "Cam", "tag": "MainCamera", "position": [1, 2, 3]},)" +
                            source("Truck", R"("clip": {"clip": "tone"}, "playOnStart": true, "loop": true,
                                               "spatialBlend": 1, "pitch": 1.5, "volume": 0.8)")));
    h.step(2);
    SceneObject* truck = h.find("Truck");
    truck->transform().setPosition({0.5f, 0, 0});
    h.step(1);
    // The truck's voice is the first one started in this run and has id 1. The pointer is null
    // when there is no such voice, hence the assert before it is used.
    const VoiceSettings* v = rec(h).voice(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->position, (Vec3{0.5f, 0, 0}));
    EXPECT_NEAR(v->velocity.x, 30, 1e-3);  // half a unit in a 60th of a second
    EXPECT_FLOAT_EQ(v->spatialBlend, 1);
    EXPECT_FLOAT_EQ(v->pitch, 1.5f);
    EXPECT_FLOAT_EQ(v->volume, 0.8f);
    // The listener is found through the MainCamera tag; the object here has no camera component at
    // all.
    EXPECT_EQ(rec(h).listenerPosition(), (Vec3{1, 2, 3}));
}

TEST_F(AudioSourceTest, AReloadSilencesTheOldSceneAndTheNewOneStartsAfresh) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Engine", R"("clip": {"clip": "tone"}, "playOnStart": true, "loop": true)")));
    h.step(10);
    ASSERT_TRUE(SceneManager::loadScene("S"));
    h.step(1);  // the load happens at the end of this frame
    EXPECT_EQ(rec(h).liveVoices(), 0u);
    // The new scene's sources get their start step in the frame after the load, so there is one
    // silent frame between the two voices.
    h.step(1);
    EXPECT_EQ(rec(h).liveVoices(), 1u);
    // The list of sounds belongs to the run and not to the scene: one start before the reload and
    // one after it.
    EXPECT_EQ(h.dump()["sounds"].size(), 2u);
}

// A button that loads a scene at once is still heard: its click rings out
// over the next scene, while every voice of the old scene stops with it.
TEST_F(AudioSourceTest, AOneShotRingsOutOverTheNextSceneAndTheOldVoicesStop) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Engine", R"("clip": {"clip": "tone"}, "playOnStart": true, "loop": true)") + "," +
                            source("Fx", R"("clip": {"clip": "blip"})")));
    h.step(1);
    Ref<AudioSource> fx(src(h, "Fx"));
    ClipResult tone = loadClip("tone");
    ASSERT_TRUE(tone) << tone.error;
    fx->playOneShot(tone.clip);
    ASSERT_TRUE(SceneManager::loadScene("S"));
    h.step(1);  // the load happens at the end of this frame
    EXPECT_FALSE(fx) << "no object of the old scene is kept for the sound";
    EXPECT_EQ(rec(h).liveVoices(), 0u);
    EXPECT_EQ(rec(h).oneShotsSounding(Clock::get().time), std::vector<std::string>{"tone"});
    h.runFor(0.49);  // the tone is half a second long and began 1/60 s before the load
    EXPECT_EQ(rec(h).liveVoices(), 1u) << "the new scene's engine";
    EXPECT_TRUE(rec(h).oneShotsSounding(Clock::get().time).empty());
    // A backend that is replaced takes nothing with it: the new one starts
    // silent. (The old one is gone with its sounds; it is not read after.)
    src(h, "Fx")->playOneShot(tone.clip);
    ASSERT_EQ(rec(h).oneShotsSounding(Clock::get().time), std::vector<std::string>{"tone"});
    h.engine().system<AudioSystem>()->setBackend(std::make_unique<RecordingBackend>());
    EXPECT_TRUE(rec(h).oneShotsSounding(Clock::get().time).empty());
}

TEST_F(AudioSourceTest, ClipsLoadOncePerFile) {
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("A", R"("clip": {"clip": "tone"})") + "," + source("B", R"("clip": {"clip": "tone"})")));
    // This compares the references themselves: both sources share one clip object.
    EXPECT_EQ(src(h, "A")->clip, src(h, "B")->clip);
    EXPECT_EQ(src(h, "A")->clip->name(), "tone");
    ASSERT_TRUE(SceneManager::loadScene("S"));
    h.step(1);
    // The reload reuses the cached tone, and blip is not counted because nothing in this scene
    // refers to it.
    EXPECT_EQ(cachedClipCount(), 1u);
    EXPECT_EQ(loadClip("tone").clip, src(h, "A")->clip);
}

TEST_F(AudioSourceTest, AWavClipBesideTheSceneFileIsFound) {
    // 8 samples of 16-bit mono at 8 kHz, written by hand.
    std::string wav =
        std::string("RIFF\x34\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x10\0\0\0",
                    44) +
        std::string(16, '\x10');
    // The file is 44 header bytes and 16 data bytes. The main folder has no horn clip, so the load
    // can only succeed by looking beside the scene file.
    test::writeFile(dir / "elsewhere" / "audio" / "horn.wav", wav);
    std::string scene =
        test::writeFile(dir / "elsewhere" / "Horn.json", test::sceneJson(source("Car", R"("clip": {"clip": "horn"})")));
    Harness h(dir.string());
    ASSERT_TRUE(h.loadSceneFile(scene)) << (Log::lines().empty() ? "" : Log::lines().front());
    ClipRef horn = src(h, "Car")->clip;
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->frames(), 8u);
    EXPECT_EQ(horn->name(), "horn");
}

TEST_F(AudioSourceTest, BadClipFieldsNameTheFieldAndTheProblem) {
    // Valid JSON with an unknown wave name, so the failure comes from the clip description. Two
    // cases use it: one looks for the clip's name in the message, the other for the exact place
    // inside the file.
    test::writeFile(dir / "audio" / "broken.json",
                    R"({"format": 1, "layers": [{"wave": "hum", "frequency": 50, "duration": 1}]})");
    struct Case {
        std::string value;
        const char* error;
    } cases[] = {
        {R"({"clip": "missing"})", "no clip \"missing\" (looked for audio/missing.wav and .json in "},
        {R"("tone")", "expected {\"clip\": \"name\"} or null, got the string \"tone\""},
        {R"({"clip": 5})", "expected {\"clip\": \"name\"} or null"},
        {R"({"clip": "tone", "volume": 1})", "expected {\"clip\": \"name\"} or null"},
        {R"({"clip": "../build"})", "bad clip reference \"../build\""},
        {R"({"clip": ")" + std::string(5000, 'a') + R"("})", "clip reference of 5000 characters; at most 200"},
        {R"({"clip": "broken"})", "clip \"broken\": "},
        {R"({"clip": "broken"})", "broken.json: layers[0].wave: expected one of"},
    };
    for (const Case& c : cases) {
        Harness h(dir.string());
        // The checks read the first log line, which must come from this case and not from the one
        // before.
        Log::clear();
        EXPECT_FALSE(load(h, source("Box", std::string(R"("clip": )") + c.value))) << c.value;
        ASSERT_FALSE(Log::lines().empty()) << c.value;
        EXPECT_THAT(Log::lines().front(), HasSubstr("object 'Box', component 'AudioSource', field 'clip'")) << c.value;
        EXPECT_THAT(Log::lines().front(), HasSubstr(c.error)) << c.value;
    }
    Harness h(dir.string());
    ASSERT_TRUE(load(h, source("Box", R"("clip": null)")));
    // null is a legal value: the scene loads and the field stays empty.
    EXPECT_FALSE(src(h, "Box")->clip);
}

TEST_F(AudioSourceTest, ValidationChecksEveryClipUnderAudio) {
    // The scene refers to no clip, so the errors below can only come from going through the audio
    // folder itself.
    test::writeFile(dir / "scenes" / "S.json", test::sceneJson(R"({"name": "A"})"));
    test::writeFile(dir / "audio" / "loud.json", R"({"format": 1, "volume": 1, "layers": [
        {"wave": "square", "frequency": 100, "duration": 0.1}, {"wave": "square", "frequency": 100, "duration": 0.1}]})");
    test::writeFile(dir / "audio" / "twice.json", kBlip);
    test::writeFile(dir / "audio" / "twice.wav", "RIFF");
    Harness h(dir.string());
    std::vector<std::string> errors;
    for (const auto& e : h.content().validateAll()) errors.push_back(e.text());
    // Exactly these two errors in either order, so the fixture's tone and blip must pass. In
    // loud.json two full-volume squares of the same pitch add up to a peak of 2.
    EXPECT_THAT(errors, ::testing::UnorderedElementsAre(HasSubstr("loud.json: the mix peaks at 2"),
                                                        HasSubstr("clip \"twice\" exists as both .wav and .json")));
}

TEST(AudioContent, TheGameClipsValidate) {
    Harness h;
    // Only errors from files under an audio folder count here; problems in other content do not
    // fail this test.
    for (const auto& e : h.content().validateAll()) EXPECT_EQ(e.file.find("/audio/"), std::string::npos) << e.text();
}

}  // namespace
}  // namespace mh
