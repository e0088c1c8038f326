/*
 * Drives tasks on a component one frame at a time and reads from the log they write in which frame
 * each wait ends. A task runs at once up to its first wait and then goes on only as the engine
 * steps. Its life is tied to the component that started it, so switching that off or destroying it
 * ends the task. The expected entries hold frame numbers counted from the start of a test, so an
 * added step shifts the later ones.
 */
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

using namespace sw;

namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;
  TaskHandle handle;

  Task Steps() {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await EndOfFrame();
    log.push_back("end " + std::to_string(Time::frameCount()));
    co_await Seconds(0.1f);
    log.push_back("seconds " + std::to_string(Time::frameCount()));
  }
  Task WaitFlag(bool* flag) {
    // The flag is read through the pointer at each check, so the bool must outlive the wait.
    co_await Until([flag] { return *flag; });
    log.push_back("flag " + std::to_string(Time::frameCount()));
  }
  Task Child() {
    co_await NextFrame();
    co_await NextFrame();
    log.push_back("child done");
  }
  Task Parent() {
    co_await Child();
    log.push_back("parent after child " + std::to_string(Time::frameCount()));
  }
  Task DisableSelf() {
    log.push_back("before");
    // This ends the task along with its owner's others, yet the code runs on to the next co_await,
    // which is not resumed.
    gameObject()->SetActive(false);
    log.push_back("after disable, same step");
    co_await NextFrame();
    log.push_back("never");
  }
  Task Forever() {
    while (true) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};

class Tasks : public test::EngineTest {
 protected:
  Runner* runner = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    runner = GameObject::Create("Runner")->AddComponent<Runner>();
  }
};

}  // namespace

TEST_F(Tasks, AwaitablesResumeAtTheirStages) {
  runner->StartTask(runner->Steps());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start"})) << "runs synchronously to its first wait";
  Step(1);  // frame 1: next frame, then end of frame 1
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start", "frame 1", "end 1"}));
  Step(5);  // 0.1 s from frame 1 is frame 7 at 60 fps
  EXPECT_EQ(runner->log.size(), 3u);
  Step(1);
  EXPECT_EQ(runner->log.back(), "seconds 7");
}

TEST_F(Tasks, UntilChecksEachFrameAndChildTasksAreAwaited) {
  bool flag = false;
  runner->StartTask(runner->WaitFlag(&flag));
  Step(3);
  EXPECT_TRUE(runner->log.empty());
  flag = true;
  // Set after frame 3, the flag is seen in frame 4.
  Step(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"flag 4"}));
  runner->log.clear();
  runner->StartTask(runner->Parent());
  // Started after frame 4, the child waits for frames 5 and 6 and logs in 6; the parent goes on a
  // frame later, in 7.
  Step(2);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"child done"}));
  Step(1);
  EXPECT_EQ(runner->log.back(), "parent after child 7");
}

TEST_F(Tasks, DisablingTheOwnerEndsItsTasksAndCodeRunsToTheNextWait) {
  runner->StartTask(runner->Forever());
  runner->StartTask(runner->DisableSelf());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "after disable, same step"}));
  EXPECT_EQ(engine->tasks().RunningCount(), 0u);
  Step(3);
  EXPECT_EQ(runner->log.size(), 2u);
  runner->gameObject()->SetActive(true);
  TaskHandle h = runner->StartTask(runner->Forever());
  Step(2);
  // The new task adds two ticks to the two old entries. Had the earlier Forever come back with the
  // object, there would be more.
  EXPECT_EQ(runner->log.size(), 4u);
  runner->StopTask(h);
  Step(2);
  EXPECT_EQ(runner->log.size(), 4u);
  EXPECT_FALSE(h);

  // Switching the component itself off ends its tasks too, not only deactivating its object.
  runner->StartTask(runner->Forever());
  runner->SetEnabled(false);
  EXPECT_EQ(engine->tasks().RunningCount(), 0u);
  Step(2);
  EXPECT_EQ(runner->log.size(), 4u);
}

// Starting a task on an inactive component is a misuse: see tests/platform/core/assert_test.cpp.
TEST_F(Tasks, DestroyedOwnerEndsItsTasks) {
  runner->StartTask(runner->Forever());
  ASSERT_EQ(engine->tasks().RunningCount(), 1u);
  Destroy(runner->gameObject());
  Step(1);
  // The log goes with the destroyed component, so the engine's count is checked instead.
  EXPECT_EQ(engine->tasks().RunningCount(), 0u);
}
