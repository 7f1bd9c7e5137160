/*
 * Tests work that a component spreads over frames: sequences written as coroutines, and delayed
 * calls made by method name. The small coroutines at the top note their progress, with the frame
 * number or in plain words, and the tests start them on a Recorder, run frames and compare the
 * notes. The later tests end this work early, by hiding the owner, cancelling a name or loading
 * another scene, and then run on long enough to show that nothing comes after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

using testing::ElementsAre;
using testing_support::Recorder;

namespace {

// Notes the frame number at each step of a sequence.
engine::Sequence timeline(std::vector<std::string>& out, bool& flag) {
    // Runs inside startSequence, before the first wait. The coroutine keeps out and flag as
    // references, so the caller's variables must live for as long as it can be resumed.
    out.push_back("begin@" + std::to_string(engine::time::frameCount()));
    co_await engine::NextFrame();
    out.push_back("next@" + std::to_string(engine::time::frameCount()));
    co_await engine::WaitSeconds(0.05);  // three frames of 1/60 s
    out.push_back("waited@" + std::to_string(engine::time::frameCount()));
    co_await engine::WaitUntil([&flag] { return flag; });
    out.push_back("flag@" + std::to_string(engine::time::frameCount()));
}

// Waits once, so that the outer sequence has to stay suspended over a frame.
engine::Sequence inner(std::vector<std::string>& out) {
    out.push_back("inner-begin");
    co_await engine::NextFrame();
    out.push_back("inner-end");
}

engine::Sequence outer(std::vector<std::string>& out) {
    // Starts the inner sequence and goes on after its last line, not after its first wait.
    co_await inner(out);
    out.push_back("outer-after");
}

class SequenceTest : public testing::Test {
protected:
    void SetUp() override {
        Recorder::registerType();
        Recorder::journal().clear();
        dir.write("scene.json", R"({"objects": [{"name": "Host", "components": [{"type": "Recorder", "label": "r"}]}]})");
        dir.write("other.json", R"({"objects": [{"name": "Else"}]})");
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->engine().scenes().setBuildList({"scene.json", "other.json"});
        world->engine().scenes().loadSceneNow(0);
        // The pointer is good while the first scene stands; after another scene is loaded it must
        // not be used.
        host = world->engine().find("Host")->getComponent<Recorder>();
    }

    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
    Recorder* host = nullptr;
};

TEST_F(SequenceTest, WaitsResumeInLaterFramesNeverInTheFrameTheyBegan) {
    std::vector<std::string> steps;
    bool flag = false;
    world->frames(1);  // frame 1
    host->startSequence(timeline(steps, flag));
    EXPECT_THAT(steps, ElementsAre("begin@1"));
    // Frames 2 to 7 run with the flag down, so the sequence stands at its last wait. The flag is
    // raised after frame 7 and noticed in frame 8.
    world->frames(6);
    flag = true;
    world->frames(2);
    // 0.05 s after frame 2 (t = 2/60) is t >= 5/60: frame 5.
    EXPECT_THAT(steps, ElementsAre("begin@1", "next@2", "waited@5", "flag@8"));
}

TEST_F(SequenceTest, ANestedSequenceRunsToItsEndBeforeTheOuterOneGoesOn) {
    std::vector<std::string> steps;
    host->startSequence(outer(steps));
    EXPECT_THAT(steps, ElementsAre("inner-begin"));
    world->frames(3);
    EXPECT_THAT(steps, ElementsAre("inner-begin", "inner-end", "outer-after"));
}

TEST_F(SequenceTest, HidingTheOwnerEndsItsSequencesForGood) {
    std::vector<std::string> steps;
    // The flag is up from the start, so the last wait could not be what holds the sequence back.
    bool flag = true;
    host->startSequence(timeline(steps, flag));
    // No frame has run yet, so the sequence has got as far as begin@0. Hiding drops it, and
    // showing the owner again does not bring it back.
    host->gameObject().setActive(false);
    world->frames(2);
    host->gameObject().setActive(true);
    world->frames(10);
    EXPECT_THAT(steps, ElementsAre("begin@0"));
    EXPECT_EQ(world->engine().scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, DelayedCallsRunByNameAndCanBeCancelledByName) {
    host->invoke("Ping", 0.1f);
    host->invoke("Ping", 0.2f);
    EXPECT_TRUE(host->isInvoking("Ping"));
    // 0.15 s lies between the two delays, so the first call has run and the second is still
    // waiting to be cancelled.
    world->seconds(0.15);
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "r:Ping"), 1);
    host->cancelInvoke("Ping");
    EXPECT_FALSE(host->isInvoking("Ping"));
    // Goes well past 0.2 s, when the second call would have come.
    world->seconds(0.5);
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "r:Ping"), 1);
}

TEST_F(SequenceTest, AnUnknownMethodIsNotScheduled) {
    // Must exist before the call, as it has to catch the message logged by it.
    testing_support::LogCapture log;
    host->invoke("NoSuchMethod", 0.1f);
    EXPECT_FALSE(host->isInvoking("NoSuchMethod"));
    EXPECT_TRUE(log.contains("cannot invoke 'NoSuchMethod' on Recorder: no such method"));
}

TEST_F(SequenceTest, LoadingAnotherSceneDropsTheOldScenesCallsAndSequencesButNotKeptOnes) {
    std::vector<std::string> steps;
    bool flag = false;
    host->invoke("Ping", 0.5f);
    host->startSequence(timeline(steps, flag));
    engine::GameObject& kept = world->engine().createObject("Kept");
    auto& keeper = kept.addComponent<Recorder>();
    // The label tells the two owners apart in the journal: k:Ping comes from the kept object,
    // r:Ping from the one that goes with its scene.
    keeper.label = "k";
    world->engine().scenes().dontDestroyOnLoad(kept);
    keeper.invoke("Ping", 0.5f);

    world->engine().scenes().loadScene("other");
    world->frames(1);
    EXPECT_EQ(world->engine().find("Host"), nullptr);
    // Raised after the load, and followed by a full second, so that a sequence or call still alive
    // would have time to show itself.
    flag = true;
    world->seconds(1.0);
    // The load happened at the end of frame 1, after the sequence's step of that frame.
    EXPECT_THAT(steps, ElementsAre("begin@0", "next@1"));
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "r:Ping"), 0);
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "k:Ping"), 1);
}

}  // namespace
