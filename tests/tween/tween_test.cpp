// Tweens of a UI rect as the tutorial hand uses them: they start the frame
// after they are made, wait out a delay, ease, loop and call back once.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/data/registry.h"
#include "tests/ui/ui_fixture.h"

namespace mh {
namespace {

// Starts one slide of `_hand` in its start step, like a tutorial hand, and
// counts completions; with `_killHand` the callback destroys the hand.
class SlideOnStart final : public Component {
public:
    // The names registered here are the JSON keys loadSlide writes, so a renamed key must change
    // in both places. A key left out of the scene keeps its member's initialiser, such as a time
    // of 1 s.
    static void describe(TypeInfo<SlideOnStart>& t) {
        t.field("_hand", &SlideOnStart::_hand);
        t.field("_to", &SlideOnStart::_to);
        t.field("_time", &SlideOnStart::_time);
        t.field("_delay", &SlideOnStart::_delay);
        t.field("_loops", &SlideOnStart::_loops);
        t.field("_yoyo", &SlideOnStart::_yoyo);
        t.field("_ease", &SlideOnStart::_ease);
        t.field("_killHand", &SlideOnStart::_killHand);
    }
    // Builds the tween from the loaded fields, so the values in the scene must be in place before
    // the start step runs.
    void onStart() override {
        tween = &tweenAnchoredPosition(*_hand, _to, _time)
                     .setDelay(_delay)
                     .setEase(_ease)
                     .setLoops(_loops, _yoyo ? LoopType::Yoyo : LoopType::Restart)
                     .onComplete([this] {
                         // Counted before the hand is destroyed, so the completion is on record
                         // whatever the destruction takes down with it.
                         ++completions;
                         if (_killHand) destroy(&_hand->object());
                     });
    }
    Ref<UiRect> _hand;
    Vec2 _to;
    float _time = 1;
    float _delay = 0;
    int _loops = 1;
    bool _yoyo = false;
    Ease _ease = Ease::Linear;
    bool _killHand = false;
    // Reads as empty once the tween has finished, been killed or lost its rect; the tests use that
    // to see that it was freed.
    Ref<Tween> tween;
    int completions = 0;
};

class TweenTest : public test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        registerType<SlideOnStart>("TestSlideOnStart");
    }
    // A hand at the anchored position (0, 0) and a slider that moves it to
    // (60, 0) with these extra fields; the scene's first frame starts it.
    void loadSlide(const std::string& fields = "") {
        // Extra fields are appended after a comma, so callers pass bare "key": value pairs with no
        // leading comma.
        std::string f = R"("_hand": {"ref": "Canvas/Hand"}, "_to": [60, 0])";
        if (!fields.empty()) f += ", " + fields;
        // The slider is a second root object beside the canvas. Destroying the hand therefore
        // leaves the slider and its completion count readable.
        ASSERT_TRUE(load(test::canvas(test::uiObject("Hand", "[0, 0]", "[10, 10]")) +
                         R"(, {"name": "Slider", "components": [{"type": "TestSlideOnStart", "fields": {)" + f +
                         "}}]}"));
        // Looked up again after each load, because a second loadSlide in the same test replaces
        // the objects these point to.
        slider = get<SlideOnStart>("Slider");
        hand = get<UiRect>("Canvas/Hand");
        ASSERT_NE(slider, nullptr);
    }
    // A destroyed hand gives -999, far from the positions expected here, so a check fails instead
    // of dereferencing null.
    float x() { return hand ? hand->anchoredPosition().x : -999; }
    // Frames after the one that started the tween; a 1 s tween moves one unit a frame.
    void frames(int n) { h.step(n); }

    SlideOnStart* slider = nullptr;
    Ref<UiRect> hand;
};

TEST_F(TweenTest, ATweenMovesFromTheFrameAfterItWasMadeAndEndsOnItsTarget) {
    loadSlide();
    h.step();  // the start step makes the tween; it does not move yet
    EXPECT_EQ(x(), 0);
    ASSERT_TRUE(slider->tween);
    EXPECT_TRUE(slider->tween->isActive());
    frames(1);
    EXPECT_NEAR(x(), 1, 1e-4f);
    // 1 + 58 frames of 1/60 s put x at 59, one frame short of the end, where the callback must not
    // have run yet.
    frames(58);
    EXPECT_NEAR(x(), 59, 1e-3f);
    EXPECT_EQ(slider->completions, 0);
    frames(1);
    EXPECT_EQ(x(), 60) << "lands exactly on the target";
    EXPECT_EQ(slider->completions, 1);
    EXPECT_FALSE(slider->tween) << "a finished tween is freed";
    frames(30);
    EXPECT_EQ(slider->completions, 1) << "the callback runs once";
    EXPECT_EQ(x(), 60);
}

TEST_F(TweenTest, ATweenMadeBetweenFramesMovesInTheNextFrame) {
    // A slide of zero length is over within these two steps, so the hand rests at (60, 0) before
    // the second tween is made.
    loadSlide(R"("_time": 0)");
    h.step(2);
    // Half a second is 30 frames. From (60, 0) to (0, 30) that is -2 in x and +1 in y a frame,
    // hence (58, 1) after one.
    tweenAnchoredPosition(*hand, {0, 30}, 0.5f).setEase(Ease::Linear);
    EXPECT_EQ(hand->anchoredPosition(), (Vec2{60, 0}));
    frames(1);
    EXPECT_NEAR(hand->anchoredPosition().x, 58, 1e-4f);
    EXPECT_NEAR(hand->anchoredPosition().y, 1, 1e-4f);
}

TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    // The 0.5 s delay lasts 30 frames, here 20 + 10. Frame 31 is the first to move: the remaining
    // 48 units over 60 frames add 0.8, giving 12.8.
    loadSlide(R"("_delay": 0.5)");
    h.step();
    frames(20);
    hand->setAnchoredPosition({12, 0});  // moved by something else while waiting
    frames(10);
    EXPECT_NEAR(x(), 12, 1e-4f) << "still waiting";
    frames(1);
    EXPECT_NEAR(x(), 12 + 48.0f / 60, 1e-4f);
    frames(59);
    EXPECT_EQ(x(), 60);
    EXPECT_EQ(slider->completions, 1);
}

TEST_F(TweenTest, EasesShapeTheMotion) {
    // At half time InQuad gives 0.5 * 0.5 = 0.25, so 15, and OutQuad gives 0.75, so 45. InBack is
    // still behind its start, at about -5.26.
    const struct {
        const char* ease;
        float atHalf;  // x after half the time
    } cases[] = {{"Linear", 30}, {"InQuad", 15}, {"OutQuad", 45}, {"InBack", 60 * -0.0876975f}};
    for (const auto& c : cases) {
        loadSlide(std::string(R"("_ease": ")") + c.ease + "\"");
        h.step();
        frames(30);
        EXPECT_NEAR(x(), c.atHalf, 1e-3f) << c.ease;
    }
}

TEST_F(TweenTest, RestartLoopsJumpBackYoyoLoopsComeBack) {
    struct Case {
        const char* what;
        std::string fields;
        float atOneAndAQuarter;  // seconds into the second leg
        float atEnd;
        int endFrame;
    };
    const Case cases[] = {
        {"restart twice", R"("_loops": 2)", 15, 60, 120},
        {"yoyo twice: there and back", R"("_loops": 2, "_yoyo": true)", 45, 0, 120},
        {"yoyo three times ends at the target", R"("_loops": 3, "_yoyo": true)", 45, 60, 180},
    };
    for (const Case& c : cases) {
        loadSlide(c.fields);
        h.step();
        // 75 frames are 1.25 s, a quarter into the second leg: a restarted leg is at 15, a
        // returning one at 60 - 15 = 45.
        frames(75);
        EXPECT_NEAR(x(), c.atOneAndAQuarter, 1e-3f) << c.what;
        // Stops one frame before the end. For endFrame 120, 75 + 44 makes 119, so the next frame
        // must be the one that completes.
        frames(c.endFrame - 76);
        EXPECT_EQ(slider->completions, 0) << c.what;
        frames(1);
        EXPECT_EQ(x(), c.atEnd) << c.what;
        EXPECT_EQ(slider->completions, 1) << c.what;
    }
}

TEST_F(TweenTest, AYoyoLegBackIsTheSlidePlayedBackwards) {
    loadSlide(R"("_loops": 2, "_yoyo": true, "_ease": "InBack")");
    h.step();
    // At 0.9 of the return the hand is where the outward leg was at 0.1, about -0.86. Easing
    // afresh from 60 to 0 would put it near 24.5 instead.
    frames(60 + 54);  // nine tenths of the way back
    EXPECT_NEAR(x(), 60 * evaluateEase(Ease::InBack, 0.1f), 1e-3f);
    EXPECT_LT(x(), 0) << "the pull-back comes at the end of the return";
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    loadSlide(R"("_loops": -1, "_yoyo": true)");
    h.step();
    // 600 frames are ten legs, five full round trips back to 0; the other 15 frames move it out to
    // 15.
    frames(600 + 15);
    EXPECT_NEAR(x(), 15, 1e-2f);
    EXPECT_EQ(slider->completions, 0);
    EXPECT_TRUE(slider->tween);
}

TEST_F(TweenTest, ATweenGoesWithItsRectAndNeverCallsBack) {
    loadSlide();
    h.step();
    frames(10);
    // Destroyed 10 frames in. The next 100 frames run past the moment the slide would have ended,
    // so a late callback would show in the count.
    destroy(h.find("Canvas/Hand"));
    frames(100);
    EXPECT_EQ(slider->completions, 0);
    EXPECT_FALSE(slider->tween);
    EXPECT_EQ(h.engine().system<TweenSystem>()->activeCount(), 0u);
}

TEST_F(TweenTest, TheCompletionCallbackMayDestroyTheHand) {
    loadSlide(R"("_loops": 2, "_yoyo": true, "_killHand": true)");
    h.step();
    // Two legs take 120 frames, so the hand must still exist after 119. Its destruction then comes
    // from inside the tween's own callback.
    frames(119);
    EXPECT_NE(h.find("Canvas/Hand"), nullptr);
    frames(1);
    EXPECT_EQ(slider->completions, 1);
    EXPECT_EQ(h.find("Canvas/Hand"), nullptr);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutACallbackUnlessAskedToComplete) {
    loadSlide();
    h.step();
    frames(10);
    slider->tween->kill();
    frames(100);
    EXPECT_NEAR(x(), 10, 1e-3f);
    EXPECT_EQ(slider->completions, 0);
    EXPECT_FALSE(slider->tween);

    loadSlide(R"("_loops": 2, "_yoyo": true)");
    h.step();
    frames(10);
    // No frame runs after this call, so both the jump from 10 to the end value and the callback
    // must happen inside kill itself.
    slider->tween->kill(true);
    EXPECT_EQ(x(), 0) << "an even yoyo ends where it began";
    EXPECT_EQ(slider->completions, 1);
}

TEST_F(TweenTest, ASceneLoadDropsEveryTween) {
    loadSlide();
    h.step();
    frames(10);
    // No step follows, so the new slider has not made its tween yet; a count above zero could only
    // come from the old scene.
    loadSlide(R"("_time": 5)");
    EXPECT_EQ(h.engine().system<TweenSystem>()->activeCount(), 0u);
}

TEST_F(TweenTest, AFloatTweenFeedsItsSetterAndLivesAsLongAsItsOwner) {
    loadSlide(R"("_time": 0)");
    h.step();
    Image* bar = h.find("Canvas/Hand")->addComponent<Image>();
    // The setter holds a raw pointer to the bar. Passing the bar as owner ends the tween with it,
    // so the setter is not called on a destroyed image.
    tweenFloat(*bar, 0, 1, 0.5f, [bar](float v) { bar->setFillAmount(v); }).setEase(Ease::Linear);
    // Starts the bar empty, so the 0.5 read after 15 of the 30 frames can only come from the
    // tween.
    bar->setFillAmount(0);
    frames(15);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4f);
    destroy(bar);
    frames(1);
    EXPECT_EQ(h.engine().system<TweenSystem>()->activeCount(), 0u);
}

}  // namespace
}  // namespace mh
