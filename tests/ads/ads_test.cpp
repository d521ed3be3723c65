// Interstitial adverts from the local provider: requested by a press, loaded
// after the run's delay, shown over whatever scene is running by then, and
// let go once they have resolved.
#include "engine/ads/ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/harness.h"
#include "engine/runtime/run_settings.h"
#include "tests/support/fixture.h"

using nlohmann::json;

namespace mh {
namespace {

// A next-level button as the level-end panels have it: each press replaces
// `ad` with a fresh advert, asks for it, shows it when loaded and reloads
// the scene. The handler uses only the sender, as the panel is gone by then.
class AdButton : public Component {
public:
    static void describe(TypeInfo<AdButton>& t) {
        t.field("reload", &AdButton::reload);
        t.field("showWhenLoaded", &AdButton::showWhenLoaded);
        t.method("Press", &AdButton::Press);
    }
    void Press() {
        ad = InterstitialAd::create(adUnitId());
        ad->load(AdRequest::Builder().build());
        if (showWhenLoaded) ad->onAdLoaded.subscribe([](InterstitialAd& sender, const AdEventArgs&) { sender.show(); });
        ad->onAdFailedToLoad.subscribe([](InterstitialAd&, const AdFailedEventArgs& e) {
            ++failures;
            lastFailure = e.message;
        });
        if (reload) SceneManager::loadScene(SceneManager::activeSceneName());
    }
    bool reload = false;
    bool showWhenLoaded = true;
    std::shared_ptr<InterstitialAd> ad;
    static inline int failures = 0;
    static inline std::string lastFailure;
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerType<AdButton>("AdButton");
        saved = RunSettings::get();
        AdButton::failures = 0;
        dir = test::freshDir();
        test::writeFile(dir / "build.json", R"({"scenes": ["Level"]})");
    }
    void TearDown() override { RunSettings::get() = saved; }
    void load(Harness& h, const std::string& fields) {
        test::writeFile(
            dir / "scenes" / "Level.json",
            test::sceneJson(R"({"name": "Panel", "components": [{"type": "AdButton", "fields": {)" + fields + "}}]}"));
        ASSERT_TRUE(h.loadScene("Level"));
        h.step(1);
    }
    static void press(Harness& h) { ASSERT_TRUE(h.call("Panel", "AdButton", "Press")); }
    static AdsSystem& ads(Harness& h) { return *h.engine().system<AdsSystem>(); }
    RunSettings saved;
    std::filesystem::path dir;
};

TEST_F(AdsTest, ARequestLoadsAfterTheDelayAndIsShownOverTheReloadedScene) {
    Harness h(dir.string());
    load(h, R"("reload": true)");
    h.step(59);  // t = 1.0
    press(h);
    h.step(1);  // the reload happens at the end of this frame; the advert waits
    EXPECT_EQ(h.engine().loads().size(), 2u);
    EXPECT_EQ(ads(h).heldAdverts(), 1u);
    EXPECT_EQ(InterstitialAd::liveCount(), 1u);  // the panel that held it is gone
    h.step(88);                                  // t = 2.483
    EXPECT_FALSE(ads(h).overlayShowing());
    h.step(1);  // t = 2.5
    EXPECT_TRUE(ads(h).overlayShowing());
    EXPECT_EQ(h.dump()["ads"], json::parse(R"([
        {"t": 1.0, "event": "request", "unit": "ca-app-pub-3940256099942544/1033173712"},
        {"t": 2.5, "event": "loaded"},
        {"t": 2.5, "event": "shown"}])"));
    EXPECT_EQ(ads(h).heldAdverts(), 0u);
    EXPECT_EQ(InterstitialAd::liveCount(), 0u);
}

TEST_F(AdsTest, ATapClosesTheOverlay) {
    RunSettings::get().adDelay = 0.5;
    Harness h(dir.string());
    load(h, "");
    press(h);
    h.runFor(0.5);
    ASSERT_TRUE(ads(h).overlayShowing());
    EXPECT_EQ(ads(h).overlay().front(), kDefaultAdUnitId);
    std::string error;
    ASSERT_TRUE(h.setTimeline("0.60 tap 100 100\n", "test", error)) << error;
    h.step(1);
    EXPECT_TRUE(ads(h).overlayShowing());
    h.runFor(0.1);
    EXPECT_FALSE(ads(h).overlayShowing());
}

TEST_F(AdsTest, TheTapThatClosesTheOverlayNeverReachesTheGameUnderIt) {
    RunSettings::get().adDelay = 0.5;
    // A button over the whole screen that asks for an advert when clicked.
    test::writeFile(dir / "scenes" / "Level.json", test::sceneJson(R"(
        {"name": "Panel", "components": [{"type": "AdButton"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Cover", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Panel"}, "component": "AdButton", "method": "Press"}]}}]}]})"));
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Level"));
    std::string error;
    ASSERT_TRUE(h.setTimeline("0.1 tap 225 400\n0.8 tap 225 400\n1.0 tap 225 400\n", "test", error)) << error;  // mid-screen
    auto requests = [&] {
        int n = 0;
        const json d = h.dump();  // kept: a loop over a temporary's member would dangle
        for (const auto& e : d["ads"]) n += e["event"] == "request";
        return n;
    };
    h.runFor(0.7);  // the first tap asked for an advert, shown at 0.6
    ASSERT_TRUE(ads(h).overlayShowing());
    EXPECT_EQ(requests(), 1);
    h.runFor(0.2);  // the tap at 0.8 only closes the overlay
    EXPECT_FALSE(ads(h).overlayShowing());
    EXPECT_EQ(requests(), 1);
    h.runFor(0.2);  // the tap at 1.0 reaches the button again
    EXPECT_EQ(requests(), 2);
}

TEST_F(AdsTest, WithAdFailEveryLoadFailsAndNothingIsShown) {
    RunSettings::get().adFail = true;
    Harness h(dir.string());
    load(h, R"("reload": true)");
    press(h);
    h.runFor(2);
    EXPECT_EQ(AdButton::failures, 1);
    EXPECT_FALSE(AdButton::lastFailure.empty());
    EXPECT_FALSE(ads(h).overlayShowing());
    json events = h.dump()["ads"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], json::parse(R"({"t": 1.516667, "event": "failed"})"));
    EXPECT_EQ(InterstitialAd::liveCount(), 0u);
}

TEST_F(AdsTest, EveryPressGetsItsOwnAdvertAndEachIsShownWhenItLoads) {
    Harness h(dir.string());
    load(h, "");
    press(h);
    h.runFor(0.5);
    press(h);  // before the first one has loaded
    h.runFor(3);
    std::vector<std::string> kinds;
    const json state = h.dump();
    for (const auto& e : state["ads"]) kinds.push_back(e["event"]);
    EXPECT_THAT(kinds, ::testing::ElementsAre("request", "request", "loaded", "shown", "loaded", "shown"));
    EXPECT_EQ(ads(h).overlay().size(), 2u);
}

TEST_F(AdsTest, ResolvedAdvertsAreReleasedHoweverManyArePressedFor) {
    Harness h(dir.string());
    load(h, R"("showWhenLoaded": false)");  // loaded adverts nobody shows must not pile up either
    for (int i = 0; i < 50; ++i) {
        press(h);
        h.step(1);
    }
    EXPECT_EQ(InterstitialAd::liveCount(), 50u);
    h.runFor(2);
    EXPECT_EQ(ads(h).heldAdverts(), 0u);
    EXPECT_EQ(InterstitialAd::liveCount(), 1u);  // the last press's, still in the button's field
    EXPECT_TRUE(h.find("Panel")->getComponent<AdButton>()->ad->isLoaded());
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    h.step(1);
    EXPECT_EQ(InterstitialAd::liveCount(), 0u);
}

TEST_F(AdsTest, ShowBeforeLoadAndDestroyWhilePendingDoNothing) {
    Harness h(dir.string());
    load(h, "");
    auto early = InterstitialAd::create(adUnitId());
    early->load(AdRequest::Builder().build());
    early->show();  // not loaded yet: the player simply sees nothing
    auto dropped = InterstitialAd::create(adUnitId());
    int loads = 0;
    dropped->onAdLoaded.subscribe([&](InterstitialAd&, const AdEventArgs&) { ++loads; });
    dropped->load(AdRequest::Builder().build());
    dropped->destroy();
    EXPECT_EQ(ads(h).heldAdverts(), 1u);
    h.runFor(2);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(early->isLoaded());
    EXPECT_FALSE(ads(h).overlayShowing());
    early->show();
    early->show();  // an interstitial shows once
    EXPECT_EQ(ads(h).overlay().size(), 1u);
    EXPECT_FALSE(early->isLoaded());
}

TEST(AdUnit, ComesFromTheEnvironmentOrTheSharedDefault) {
    ::unsetenv("MINIHAUL_AD_UNIT");
    EXPECT_EQ(adUnitId(), "ca-app-pub-3940256099942544/1033173712");
    ::setenv("MINIHAUL_AD_UNIT", "ca-app-pub-1/2", 1);
    EXPECT_EQ(adUnitId(), "ca-app-pub-1/2");
    ::setenv("MINIHAUL_AD_UNIT", "", 1);
    EXPECT_EQ(adUnitId(), kDefaultAdUnitId);
    ::unsetenv("MINIHAUL_AD_UNIT");
}

}  // namespace
}  // namespace mh
