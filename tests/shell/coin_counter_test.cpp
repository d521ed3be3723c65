// The coin total of a level manager: shown from the store when the level
// starts, and each coin stored at once, before any frame, with its sound.
#include "shell/coin_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "shell/coin_flight.h"
#include "shell/level_store.h"
#include "tests/shell/shell_fixture.h"

namespace mh {
namespace {

class CoinCounterTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        buildList({"Level"});
        scene("Level", test::soundManager().text() + R"(,
            {"name": "Coins", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]})");
    }
};

TEST_F(CoinCounterTest, EachCoinIsShownAndStoredAtOnceThenSounds) {
    Harness h(dir.string());
    h.prefs().setInt(keys::CoinGame6, 4);
    ASSERT_TRUE(h.loadScene("Level"));
    // Made before its fields are filled, as a manager's is before its scene data.
    Ref<TextLabel> label;
    int total = 0;
    CoinCounter coins(keys::CoinGame6, label, total);
    label = h.find("Coins")->getComponent<TextLabel>();

    coins.showStored();
    EXPECT_EQ(total, 4);
    EXPECT_EQ(label->text(), "4");
    for (int i = 1; i <= 2; ++i) {
        coins.addCoin();
        EXPECT_EQ(h.prefs().getInt(keys::CoinGame6), 4 + i) << "stored before the next frame";
        EXPECT_EQ(label->text(), std::to_string(4 + i));
    }
    EXPECT_EQ(total, 6);
    EXPECT_EQ(sounds(h), (std::vector<std::string>{"coin", "coin"}));
}

// A coin taken in the world flies from where it is seen to the counter and
// is gone when it lands; the total does not wait for it.
TEST_F(CoinCounterTest, ACoinTakenInTheWorldFliesFromItsPlaceOnTheScreenToTheCounter) {
    scene("Level", test::soundManager().text() + R"(,
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Coins", "components": [
                {"type": "UiRect", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "position": [-100, -100]}},
                {"type": "TextLabel"}, {"type": "CoinFlight", "fields": {"coin": {"ref": "Canvas/Flying"}, "duration": 0.5}}]},
            {"name": "Flying", "components": [
                {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [50, 50]}},
                {"type": "Image"}]}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    Ref<TextLabel> label(h.find("Canvas/Coins")->getComponent<TextLabel>());
    int total = 0;
    CoinCounter coins(keys::CoinGame6, label, total);
    UiRect& flying = *h.find("Canvas/Flying")->getComponent<UiRect>();
    EXPECT_FALSE(flying.object().activeSelf()) << "hidden until a coin is taken";

    const Vec3 pickup{-2, -3, 5};
    coins.addCoinFrom(pickup);
    EXPECT_EQ(h.prefs().getInt(keys::CoinGame6), 1) << "stored at once";
    EXPECT_EQ(label->text(), "1");
    ASSERT_TRUE(flying.object().activeSelf());
    const Vec2 seen = Camera::main()->worldToScreenPoint(pickup).xy();
    EXPECT_NEAR(flying.rect().center().x, seen.x, 0.5f);
    EXPECT_NEAR(flying.rect().center().y, seen.y, 0.5f);
    const Vec2 counter = label->getComponent<UiRect>()->rect().center();
    h.step(15);  // a quarter of a second: on its way
    EXPECT_GT((flying.rect().center() - seen).length(), 1.0f);
    EXPECT_GT((flying.rect().center() - counter).length(), 1.0f);
    h.step(16);
    EXPECT_FALSE(flying.object().activeSelf()) << "landed and hidden";
    EXPECT_NEAR(flying.rect().center().x, counter.x, 0.5f);
    EXPECT_NEAR(flying.rect().center().y, counter.y, 0.5f);

    coins.addCoinTakenBy("Player");  // nobody has that tag here: counted all the same
    EXPECT_EQ(h.prefs().getInt(keys::CoinGame6), 2);
    EXPECT_FALSE(flying.object().activeSelf());
}

// A total never stored reads 0 and stays unstored until the first coin: the
// saved progress lists no key that nothing wrote.
TEST_F(CoinCounterTest, ShowingAMissingTotalStoresNothing) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Level"));
    const Ref<TextLabel> label = h.find("Coins")->getComponent<TextLabel>();
    int total = 7;
    CoinCounter coins(keys::CoinGame11, label, total);
    coins.showStored();
    EXPECT_EQ(total, 0);
    EXPECT_EQ(label->text(), "0");
    EXPECT_FALSE(h.dump()["prefs"].contains("CoinGame11"));
    coins.addCoin();
    EXPECT_EQ(h.dump()["prefs"]["CoinGame11"], 1);
}

}  // namespace
}  // namespace mh
