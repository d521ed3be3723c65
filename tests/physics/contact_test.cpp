#include "tests/physics/physics_fixture.h"

namespace mh::test {
namespace {

using ContactTest = PhysicsSceneTest;

// Moves its object by setting the transform each physics step, as the
// traffic car and the trucks do.
class StepMover : public Component {
public:
    Vec3 perStep;
    void onPhysicsStep() override { transform().setPosition(transform().position() + perStep); }
};

// Destroys its own object at the first contact; what it heard outlives it.
class DestroyOnBegin : public Component {
public:
    std::vector<std::string>* heard = nullptr;
    void onContactBegin(const Contact& c) override {
        heard->push_back("begin " + c.object->name());
        destroy(&object());
    }
    void onContactStay(const Contact& c) override { heard->push_back("stay " + c.object->name()); }
};

TEST_F(ContactTest, RestingBoxBeginsOnceThenStaysEveryStep) {
    ASSERT_TRUE(load(ground() + "," + box("Box", {0, 0.5f, 0})));
    EventLog* boxLog = log("Box");
    EventLog* groundLog = log("Ground");
    h.step(30);
    EXPECT_EQ(boxLog->count("begin Ground"), 1);
    EXPECT_EQ(boxLog->count("stay Ground"), 29);
    EXPECT_EQ(boxLog->countKind("end"), 0);
    EXPECT_EQ(groundLog->count("begin Box"), 1);
    EXPECT_EQ(groundLog->count("stay Box"), 29);
    ASSERT_FALSE(boxLog->begins.empty());
    const Contact& c = boxLog->begins.front();
    EXPECT_EQ(c.collider, get<BoxCollider>("Ground"));
    EXPECT_EQ(c.rigidBody, nullptr);
    ASSERT_FALSE(c.points.empty());
    EXPECT_NEAR(c.points.front().normal.y, 1, 1e-3f);  // from the ground towards the box
    EXPECT_NEAR(c.points.front().point.y, 0, 0.02f);
    EXPECT_NEAR(groundLog->begins.front().points.front().normal.y, -1, 1e-3f);

    get<RigidBody>("Box")->setPosition({0, 5, 0});
    h.step(1);
    EXPECT_EQ(boxLog->count("end Ground"), 1);
    EXPECT_EQ(groundLog->count("end Box"), 1);
}

// What a falling box hears from the ground and from a trigger on its way.
struct Case {
    const char* name;
    std::string objects;
    const char* listener;
    // Done after the box has settled (step 60).
    void (*change)(Harness&);
    int begins, ends, enters, exits;
    int staysAfterChange;  // at most this many in the 20 steps after the change
};

class ContactCases : public PhysicsSceneTest, public ::testing::WithParamInterface<int> {};

std::vector<Case> cases() {
    const std::string trigger = staticBox("Gate", {0, 3, 0}, {2, 0.5f, 2}, true);
    return {
        {"TriggerOnTheWayDown", ground() + "," + trigger + "," + box("Box", {0, 5, 0}), "Box", nullptr, 1, 0, 1, 1, 100},
        {"MadeKinematic", ground() + "," + box("Box", {0, 0.5f, 0}), "Box",
         [](Harness& h) { h.find("Box")->getComponent<RigidBody>()->isKinematic = true; }, 1, 1, 0, 0, 0},
        {"MadeCollisionFree", ground() + "," + box("Box", {0, 0.5f, 0}), "Box",
         [](Harness& h) { h.find("Box")->getComponent<RigidBody>()->detectCollisions = false; }, 1, 1, 0, 0, 0},
        {"TriggerOnAChildReportsToTheBody",
         ground() + R"(, {"name": "Rider", "position": [0, 0.5, 0], "components": [{"type": "RigidBody"},
            {"type": "BoxCollider"}], "children": [{"name": "Sensor", "components": [
            {"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]}]})",
         "Rider", nullptr, 1, 0, 1, 0, 100},
        {"BoxLiftedOut", ground() + "," + box("Box", {0, 0.5f, 0}), "Box",
         [](Harness& h) { h.find("Box")->getComponent<RigidBody>()->setPosition({0, 10, 0}); }, 1, 1, 0, 0, 0},
    };
}

TEST_P(ContactCases, ReportTheRightNumberOfTimes) {
    const Case c = cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(load(c.objects));
    EventLog* events = log(c.listener);
    h.step(60);
    if (c.change) {
        c.change(h);
        const int staysBefore = events->countKind("stay");
        h.step(20);
        EXPECT_LE(events->countKind("stay") - staysBefore, c.staysAfterChange);
    }
    h.step(20);
    EXPECT_EQ(events->countKind("begin"), c.begins);
    EXPECT_EQ(events->countKind("end"), c.ends);
    EXPECT_EQ(events->countKind("enter"), c.enters);
    EXPECT_EQ(events->countKind("exit"), c.exits);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContactCases, ::testing::Range(0, static_cast<int>(cases().size())),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(cases()[static_cast<std::size_t>(i.param)].name); });

TEST_F(ContactTest, CollisionFreeBodyFallsThroughTheGround) {
    ASSERT_TRUE(load(ground() + "," + box("Box", {0, 0.5f, 0}, R"({"detectCollisions": false})")));
    EventLog* events = log("Box");
    h.step(30);
    EXPECT_LT(position("Box").y, -0.5f);
    EXPECT_TRUE(events->events.empty());
}

TEST_F(ContactTest, KinematicBodyMovedByItsTransformReportsStaticTriggerAndWall) {
    ASSERT_TRUE(load(box("Truck", {0, 0.5f, 0}, R"({"isKinematic": true, "useGravity": false})") + "," +
                     staticBox("Zone", {3, 0.5f, 0}, {1, 1, 1}, true) + "," + staticBox("Wall", {8, 0.5f, 0}, {1, 3, 3})));
    EventLog* truck = log("Truck");
    EventLog* zone = log("Zone");
    EventLog* wall = log("Wall");
    h.find("Truck")->addComponent<StepMover>()->perStep = {0.05f, 0, 0};
    h.step(200);  // 10 m: through the zone, into and through the wall
    EXPECT_EQ(truck->count("enter Zone"), 1);
    EXPECT_EQ(truck->count("exit Zone"), 1);
    EXPECT_EQ(zone->count("enter Truck"), 1);
    EXPECT_EQ(truck->count("begin Wall"), 1);
    EXPECT_GT(truck->count("stay Wall"), 5);
    EXPECT_EQ(truck->count("end Wall"), 1);
    EXPECT_EQ(wall->count("begin Truck"), 1);
}

TEST_F(ContactTest, DestroyingAnObjectInsideItsCallbackIsSafe) {
    ASSERT_TRUE(load(ground() + "," + box("Box", {0, 2, 0}) + "," + box("Other", {3, 0.5f, 0})));
    std::vector<std::string> heard;
    h.find("Box")->addComponent<DestroyOnBegin>()->heard = &heard;
    EventLog* groundLog = log("Ground");
    h.step(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin Ground"}));
    EXPECT_EQ(h.find("Box"), nullptr);
    EXPECT_EQ(groundLog->count("begin Box"), 1);
    EXPECT_EQ(groundLog->countKind("end"), 0);  // a collider that goes away ends quietly
    EXPECT_EQ(groundLog->count("begin Other"), 1);
    EXPECT_GT(groundLog->count("stay Other"), 50);
}

TEST_F(ContactTest, ABodyAsleepInATriggerStaysInsideUntilItLeaves) {
    ASSERT_TRUE(load(ground() + "," + staticBox("Pen", {0, 1, 0}, {4, 2, 4}, true) + "," + box("Sheep", {0, 1.5f, 0})));
    EventLog* pen = log("Pen");
    h.step(250);
    ASSERT_TRUE(get<RigidBody>("Sheep")->isSleeping());
    EXPECT_EQ(pen->events, (std::vector<std::string>{"enter Sheep"}));
    get<RigidBody>("Sheep")->setPosition({10, 0.5f, 0});
    h.step(2);
    EXPECT_EQ(pen->events, (std::vector<std::string>{"enter Sheep", "exit Sheep"}));
}

// Asleep, a pile's pairs are carried over from step to step: they must read
// as they did awake, and let go as soon as anything changes.
TEST_F(ContactTest, ASleepingPileKeepsReportingTheSameStaysUntilSomethingChanges) {
    ASSERT_TRUE(load(ground() + "," + box("Bottom", {0, 0.5f, 0}) + "," + box("Top", {0, 1.5f, 0})));
    EventLog* bottom = log("Bottom");
    h.step(250);
    ASSERT_TRUE(get<RigidBody>("Bottom")->isSleeping());
    ASSERT_TRUE(get<RigidBody>("Top")->isSleeping());
    std::vector<Contact> stays;
    struct Recorder : Component {
        std::vector<Contact>* out = nullptr;
        void onContactStay(const Contact& c) override { out->push_back(c); }
    };
    h.find("Bottom")->addComponent<Recorder>()->out = &stays;
    bottom->events.clear();
    h.step(10);
    EXPECT_EQ(bottom->events.size(), 20u);  // stay Ground and stay Top, every step
    EXPECT_EQ(bottom->count("stay Ground"), 10);
    EXPECT_EQ(bottom->count("stay Top"), 10);
    ASSERT_EQ(stays.size(), 20u);
    for (std::size_t i = 2; i < stays.size(); ++i) {
        const Contact& now = stays[i];
        const Contact& before = stays[i - 2];  // the same pair a step earlier
        EXPECT_EQ(now.collider, before.collider);
        ASSERT_EQ(now.points.size(), before.points.size());
        for (std::size_t k = 0; k < now.points.size(); ++k) {
            EXPECT_EQ(now.points[k].point, before.points[k].point);
            EXPECT_EQ(now.points[k].normal, before.points[k].normal);
        }
    }
    // The top box's collider goes: its pair ends quietly and the bottom box
    // is woken, though it stays where it is.
    get<BoxCollider>("Top")->setEnabled(false);
    bottom->events.clear();
    h.step(3);
    EXPECT_EQ(bottom->count("end Top"), 0);
    EXPECT_EQ(bottom->count("stay Top"), 0);
    EXPECT_EQ(bottom->count("stay Ground"), 3);
    EXPECT_FALSE(get<RigidBody>("Bottom")->isSleeping());
}

// While every body sleeps and nothing changes, a step looks at none of the
// pairs again; what is heard must still go out every step, and a change the
// game makes to nothing but a collider's fields (no transform touched) must
// still be seen.
TEST_F(ContactTest, AWorldAsleepKeepsItsStaysAndSeesAColliderGrow) {
    ASSERT_TRUE(load(ground() + "," + box("Left", {0, 0.5f, 0}) + "," + box("Right", {1.5f, 0.5f, 0})));
    EventLog* left = log("Left");
    h.step(250);
    ASSERT_TRUE(get<RigidBody>("Left")->isSleeping());
    ASSERT_TRUE(get<RigidBody>("Right")->isSleeping());
    left->events.clear();
    h.step(10);
    EXPECT_EQ(left->events, std::vector<std::string>(10, "stay Ground"));
    get<BoxCollider>("Right")->size = {2.2f, 1, 1};  // now reaches 0.1 into Left
    left->events.clear();
    h.step(1);  // seen at once: Right wakes and pushes
    EXPECT_EQ(left->events, (std::vector<std::string>{"stay Ground", "begin Right"}));
}

// The ground hangs from a parent: moving the parent moves the ground (the
// change is seen through the hierarchy) and the box asleep on it falls.
TEST_F(ContactTest, MovingTheParentOfAStaticColliderMovesItAndWakesWhatSleepsOnIt) {
    ASSERT_TRUE(load(R"({"name": "Floor", "components": [], "children": [)" + ground() + "]}," + box("Box", {0, 0.5f, 0})));
    EventLog* boxLog = log("Box");
    h.step(250);
    ASSERT_TRUE(get<RigidBody>("Box")->isSleeping());
    h.find("Floor")->transform().setPosition({0, -3, 0});
    h.step(100);
    EXPECT_NEAR(position("Box").y, -2.5f, 0.05f);
    EXPECT_GE(boxLog->count("end Ground"), 1);  // it let go, then landed again
    EXPECT_EQ(boxLog->count("begin Ground"), boxLog->count("end Ground") + 1);
}

TEST_F(ContactTest, KinematicPlatformAndTheBoxOnItBothHear) {
    ASSERT_TRUE(load(box("Lift", {0, 0, 0}, R"({"isKinematic": true})", R"({"size": [4, 1, 4]})") + "," +
                     box("Crate", {0, 1, 0})));
    EventLog* lift = log("Lift");
    EventLog* crate = log("Crate");
    for (int i = 0; i < 30; ++i) {
        get<RigidBody>("Lift")->movePosition(position("Lift") + Vec3{0, 0.01f, 0});
        h.step(1);
    }
    EXPECT_EQ(lift->count("begin Crate"), 1);
    EXPECT_EQ(crate->count("begin Lift"), 1);
    EXPECT_GT(crate->count("stay Lift"), 20);
    EXPECT_NEAR(position("Crate").y, position("Lift").y + 1, 0.02f);  // carried up
    ASSERT_FALSE(crate->begins.empty());
    EXPECT_EQ(crate->begins.front().rigidBody, get<RigidBody>("Lift"));
}

TEST_F(ContactTest, TriggerSeesTheBodyObjectAndTheColliderObject) {
    // Events go to the collider's object and to its body's object.
    ASSERT_TRUE(load(staticBox("Coin", {0, 2, 0}, {1, 1, 1}, true) + R"(, {"name": "Car", "position": [0, 5, 0],
        "components": [{"type": "RigidBody"}], "children": [{"name": "Hull", "components": [{"type": "BoxCollider"}]}]})"));
    EventLog* car = log("Car");
    EventLog* hull = log("Car/Hull");
    EventLog* coin = log("Coin");
    h.step(60);
    EXPECT_EQ(car->count("enter Coin"), 1);
    EXPECT_EQ(hull->count("enter Coin"), 1);
    EXPECT_EQ(coin->count("enter Hull"), 1);
    EXPECT_EQ(coin->count("exit Hull"), 1);
}

// A listener added from inside a callback, to a box that so far heard
// nothing, hears the reports of the same step that come after it. In one
// step the box enters Plain (told to nobody), then leaves Recruiter, whose
// exit call gives it a listener; contacts go out after both, so the box's
// stay on the ground is heard.
TEST_F(ContactTest, AListenerAddedInsideACallbackHearsTheRestOfThatStep) {
    struct Recruiter : Component {
        EventLog* recruited = nullptr;
        void onTriggerExit(Collider& other) override {
            if (!recruited) recruited = other.object().addComponent<EventLog>();
        }
    };
    ASSERT_TRUE(load(ground() + "," + box("Quiet", {0, 0.5f, 0}) + "," + staticBox("Plain", {10, 0.5f, 0}, {2, 2, 2}, true) +
                     "," + staticBox("Recruiter", {0, 0.5f, 0}, {2, 2, 2}, true)));
    auto* recruiter = h.find("Recruiter")->addComponent<Recruiter>();
    h.step(60);
    ASSERT_EQ(recruiter->recruited, nullptr);
    h.find("Plain")->transform().setPosition({0, 0.5f, 0});
    h.find("Recruiter")->transform().setPosition({-10, 0.5f, 0});
    h.step(1);
    ASSERT_NE(recruiter->recruited, nullptr);
    EXPECT_EQ(recruiter->recruited->count("stay Ground"), 1);
    h.step(2);
    EXPECT_EQ(recruiter->recruited->count("stay Ground"), 3);
    EXPECT_EQ(recruiter->recruited->countKind("enter"), 0);  // Plain's enter went out before it joined
}

// The same between steps: a listener given to a box nobody heard hears the
// next step.
TEST_F(ContactTest, AListenerAddedBetweenStepsToABoxNobodyHeardHearsTheNextStep) {
    ASSERT_TRUE(load(ground() + "," + box("Late", {0, 0.5f, 0})));
    h.step(60);
    EventLog* late = log("Late");
    h.step(1);
    EXPECT_EQ(late->count("stay Ground"), 1);
}

}  // namespace
}  // namespace mh::test
