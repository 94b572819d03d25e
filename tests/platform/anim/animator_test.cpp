// The animation controller: crossfades between keyframed poses, parameter and
// end-of-state hand-overs, enter/exit notifications, root motion, and states
// written as scene data.
#include <string>
#include <vector>

#include "platform/GameplayFixture.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneLoader.h"

namespace mecha::test {
namespace {

// The log keeps one entry for each notification in the order they arrive, so comparing it with a
// list checks both which states were reported and in what order.
struct Listener : Component, StateListener {
    std::vector<std::string> log;
    void onStateEnter(Animator&, const std::string& s) override { log.push_back("enter " + s); }
    void onStateExit(Animator&, const std::string& s) override { log.push_back("exit " + s); }
};

// A single key at time 0 holds the arm at one position for the whole state, so a blended value
// depends only on how far the fade has gone. The other two key lists stay empty.
AnimTrack armTrack(Vec3 pos) { return {"Body/Arm", {{0, pos}}, {}, {}}; }

class Animation : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        robot = engine->create("Robot");
        SceneObject* body = engine->create("Body", robot);
        arm = engine->create("Arm", body);
        arm->setLocalPosition({1, 2, 0});  // rest pose
        listener = robot->add<Listener>();
        anim = robot->add<Animator>();
        // Stand keys the arm at exactly its rest position, and shares the IsFlying parameter with
        // Fly: true leads out of Stand, false leads back.
        AnimState stand{"Stand", 1, true, "", 0, {armTrack({1, 2, 0})}, {{"Fly", "IsFlying", true, 0.1f}}};
        AnimState car{"Car", 1, true, "", 0, {armTrack({0, 0.5f, 0})}, {}};
        AnimState fly{"Fly", 1, true, "", 0, {}, {{"Stand", "IsFlying", false, 0}}};
        // Swing does not loop and names Stand as its successor, so it hands over after 0.5 s with
        // no parameter set.
        AnimState swing{"Swing", 0.5f, false, "Stand", 0, {armTrack({3, 2, 0})}, {}};
        // The part "." is the robot itself. Its z goes from 0 to 1 over the one-second loop, which
        // is a root speed of one metre per second.
        AnimState walk{"Walk", 1, true, "", 0, {{".", {{0, {0, 0, 0}}, {1, {0, 0, 1}}}, {}, {}}}, {}};
        anim->states = {stand, car, fly, swing, walk};
        // Every test therefore begins in Stand with "enter Stand" already logged.
        engine->frame(kFrame);  // start(): enters the first state
    }
    SceneObject* robot = nullptr;
    SceneObject* arm = nullptr;
    Animator* anim = nullptr;
    Listener* listener = nullptr;
};

TEST_F(Animation, CrossfadeBlendsFromThePoseAsItIsAndReportsEnterThenExit) {
    EXPECT_EQ(listener->log, (std::vector<std::string>{"enter Stand"}));
    listener->log.clear();
    // The new state is reported as entered at once, while the old one is reported as left only
    // when the fade is over.
    anim->play("Car", 0.5f);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_EQ(listener->log, (std::vector<std::string>{"enter Car"}));
    // Halfway through the 0.5 s fade, x has gone from 1 towards 0 and reads 0.5, and y from 2
    // towards 0.5 and reads 1.25.
    anim->advance(0.25f);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(arm->localPosition().y, 1.25f, 1e-4f);
    anim->advance(0.25f);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_EQ(arm->localPosition(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(listener->log, (std::vector<std::string>{"enter Car", "exit Stand"}));
    // A part the playing state does not name goes back to rest.
    anim->play("Fly");
    // Fly has no tracks at all, so the arm must leave Car's (0, 0.5, 0) for its rest position
    // rather than keep the last pose.
    anim->advance(0.01f);
    EXPECT_EQ(arm->localPosition(), (Vec3{1, 2, 0}));
}

TEST_F(Animation, BooleanParametersAndStateEndsHandOver) {
    anim->setBool("IsFlying", true);
    anim->advance(0.02f);
    EXPECT_EQ(anim->currentState(), "Fly");
    anim->setBool("IsFlying", false);
    anim->advance(0.02f);
    EXPECT_EQ(anim->currentState(), "Stand");
    anim->play("Swing");
    anim->advance(0.3f);
    EXPECT_EQ(anim->currentState(), "Swing");
    // The two steps add up to 0.6 s, past Swing's 0.5 s, whereas the first alone stopped short at
    // 0.3 s.
    anim->advance(0.3f);
    EXPECT_EQ(anim->currentState(), "Stand");
    EXPECT_EQ(listener->log.back(), "enter Stand");
}

TEST_F(Animation, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
    anim->play("Walk");
    // The track moves along z, so after this turn the travel must show up on world x. That proves
    // the motion follows the object's own facing.
    robot->setLocalRotation(Quat::euler(0, 90, 0));  // facing +x
    anim->advance(1.5f);
    EXPECT_EQ(robot->localPosition(), Vec3{});
    anim->applyRootMotion = true;
    // Walk is half a second into its loop here, so these two seconds pass the loop's end twice.
    // Taking the jump from z = 1 back to 0 as movement would lose a metre each time.
    for (int i = 0; i < 20; ++i) anim->advance(0.1f);  // two metres, across a loop
    EXPECT_NEAR(robot->localPosition().x, 2, 1e-3f);
    EXPECT_NEAR(robot->localPosition().z, 0, 1e-3f);
}

// A behaviour that hides the robot when a crossfade lets go of a state (the
// animator is switched off from inside its own frame).
struct HideOnExit : Component, StateListener {
    // This runs inside the animator's advance(), which must cope with its own object being
    // inactive when the call returns.
    void onStateExit(Animator&, const std::string&) override { object().setActive(false); }
};

TEST_F(Animation, ListenerSwitchingTheAnimatorOffWhenAFadeEndsStopsIt) {
    robot->add<HideOnExit>();
    anim->removeListener(listener);
    anim->addListener(robot->get<HideOnExit>());
    anim->play("Car", 0.1f);
    // One step longer than the 0.1 s fade makes the exit from Stand fire within this call.
    anim->advance(0.2f);
    EXPECT_FALSE(robot->activeSelf());
    // Switching off clears the current state, and the remainder of the interrupted advance() must
    // not set it again.
    EXPECT_EQ(anim->currentState(), "");
}

TEST_F(Animation, StatesComeFromSceneDataAndBadDataFailsTheLoad) {
    const char* good = R"({ "name": "Mech", "children": [ { "name": "Arm" } ],
        "components": [ { "type": "Animator", "defaultState": "Fold", "states": [
          { "name": "Fold", "length": 0.5, "loop": false, "next": "Car",
            "tracks": [ { "part": "Arm", "keys": [ { "t": 0, "rot": [0, 0, 0] }, { "t": 0.5, "rot": [90, 0, 0] } ] } ] },
          { "name": "Car", "transitions": [ { "to": "Fold", "when": "Unfold" } ] } ] } ] })";
    auto data = compileSceneText(engine->assetDir(), "Mech.json", good, true);
    SceneObject* mech = engine->instantiate(Template{"Mech", data});
    auto* a = mech->get<Animator>();
    ASSERT_EQ(a->states.size(), 2u);
    engine->frame(kFrame);
    EXPECT_EQ(a->currentState(), "Fold");
    // Fold ends within this call: the arm shows the last key, 90 degrees, and the state is already
    // Car.
    a->advance(0.5f);
    EXPECT_NEAR(mech->child("Arm")->localRotation().eulerDegrees().x, 90, 0.1f);
    EXPECT_EQ(a->currentState(), "Car");

    // Head rests at scale 2 while its keys run from 1 down to 0.2 on x, so a key multiplied by the
    // rest scale would give a different result from one that replaces it.
    const char* shrink = R"({ "name": "Mech", "children": [ { "name": "Head", "scale": 2 } ],
        "components": [ { "type": "Animator", "states": [
          { "name": "Fold", "length": 1, "loop": false,
            "tracks": [ { "part": "Head", "keys": [ { "t": 0, "scale": 1 }, { "t": 1, "scale": [0.2, 0.5, 1] } ] } ] },
          { "name": "Stand" } ] } ] })";
    SceneObject* folding = engine->instantiate(Template{"Mech", compileSceneText(engine->assetDir(), "Shrink.json", shrink, true)});
    engine->frame(kFrame);
    auto* f = folding->get<Animator>();
    // The frame above may already have moved the state's time, so only the remainder up to 0.5 s
    // is added. Midway between 1 and 0.2, x is 0.6; multiplied by the rest scale it would be 1.2.
    f->advance(0.5f - f->stateTime());
    EXPECT_NEAR(folding->child("Head")->localScale().x, 0.6f, 1e-3f) << "scale keys are the part's local scale";
    f->play("Stand", 0.5f);
    f->advance(1.0f);
    EXPECT_EQ(folding->child("Head")->localScale(), (Vec3{2, 2, 2})) << "a state that names no scale restores the rest size";

    // The track has "frames" where the scenes above have "keys". The error is expected from
    // compiling the text, before any object is created.
    const char* bad = R"({ "name": "Mech", "components": [ { "type": "Animator", "states": [
          { "name": "Fold", "tracks": [ { "part": "Arm", "frames": [] } ] } ] } ] })";
    EXPECT_THROW(compileSceneText(engine->assetDir(), "Bad.json", bad, true), LoadError);
}

}  // namespace
}  // namespace mecha::test
