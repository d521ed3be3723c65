// The coin total of a level manager: shown from the store when the level
// starts, and each coin stored at once, before any frame, with its sound.
#include "shell/coin_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
