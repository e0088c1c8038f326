// Scenes built a step a frame: nothing of them wakes or counts as loaded before the last step,
// and then they are what one build at once makes, woken in the same order.
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

#include <functional>
#include <memory>

#include <string>
#include <vector>

using namespace sw;

namespace {

// What woke, in order, across every scene of the run.
std::vector<std::string>* wakeLog = nullptr;

class Logged : public Component {
 public:
  std::string label;

 protected:
  void Awake() override { wakeLog->push_back("awake " + label); }
  void OnEnable() override { wakeLog->push_back("enable " + label); }
};

GameObject* Make(const std::string& name, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<Logged>()->label = name;
  return go;
}

/// Three steps sharing the state of one load: the second adds under the first's root, the third
/// makes a root that starts switched off.
SceneManager::StepsBuilder ThreeSteps() {
  return [] {
    auto root = std::make_shared<Transform*>(nullptr);
    return std::vector<SceneManager::Builder>{
        [root] { *root = Make("Root")->transform(); },
        [root] {
          Make("Child", *root);
          Make("Second");
        },
        [] { Make("Hidden")->SetActive(false); },
    };
  };
}

/// Every object of a scene as "parent/name", in hierarchy order.
std::vector<std::string> Tree(const std::string& scene) {
  std::vector<std::string> out;
  std::function<void(Transform*, const std::string&)> walk = [&](Transform* t, const std::string& at) {
    const std::string path = at + t->gameObject()->name();
    out.push_back(path + (t->gameObject()->activeSelf() ? "" : " (off)"));
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i), path + "/");
  };
  for (GameObject* root : SceneManager::GetSceneByName(scene)->GetRootGameObjects()) walk(root->transform(), "");
  return out;
}

class SceneSteps : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    wakeLog = &log;
  }
  void TearDown() override {
    test::EngineTest::TearDown();
    wakeLog = nullptr;
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(SceneSteps, BuiltAStepAFrameTheSceneIsWhatOneBuildMakesAndWakesOnlyAtTheEnd) {
  struct Result {
    std::vector<std::string> tree, wakes;
    int framesToLoad = 0;
  };
  auto run = [&](bool inSteps) {
    engine = std::make_unique<Engine>();
    log.clear();
    SceneManager::SetBuildInSteps(inSteps);
    SceneManager::Register("Big", ThreeSteps());
    SceneManager::LoadSceneAsync("Big", LoadSceneMode::Single);
    Result r;
    while (!SceneManager::IsLoaded("Big") && r.framesToLoad < 10) {
      // Half built, none of it is awake and the scene is not loaded yet.
      EXPECT_TRUE(log.empty()) << "frame " << r.framesToLoad;
      Step(1);
      ++r.framesToLoad;
    }
    r.tree = Tree("Big");
    r.wakes = log;
    EXPECT_FALSE(SceneManager::IsBuilding());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
    return r;
  };
  const Result atOnce = run(false), inSteps = run(true);
  EXPECT_EQ(atOnce.framesToLoad, 1);
  EXPECT_EQ(inSteps.framesToLoad, 3);
  EXPECT_EQ(inSteps.tree, atOnce.tree);
  EXPECT_EQ(inSteps.tree, (std::vector<std::string>{"Root", "Root/Child", "Second", "Hidden (off)"}));
  EXPECT_EQ(inSteps.wakes, atOnce.wakes);
  EXPECT_EQ(inSteps.wakes, (std::vector<std::string>{"awake Root", "enable Root", "awake Child", "enable Child",
                                                     "awake Second", "enable Second"}));
}

TEST_F(SceneSteps, TheScenesASingleLoadReplacesKeepTheScreenUntilItIsDone) {
  SceneManager::SetBuildInSteps(true);
  SceneManager::Register("Cover", [] { Make("Cover"); });
  SceneManager::Register("Big", ThreeSteps());
  SceneManager::Register("Extra", [] { Make("Extra"); });
  SceneManager::LoadSceneAsync("Cover", LoadSceneMode::Single);
  Step(1);
  SceneManager::LoadSceneAsync("Big", LoadSceneMode::Single);
  // Asked for during the build: it waits behind it, as it would behind a load made at once.
  Step(1);
  SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
  EXPECT_TRUE(SceneManager::IsBuilding());
  EXPECT_TRUE(SceneManager::IsChangingScenes());
  EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Cover"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Cover");
  Step(1);
  EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Cover"}));
  Step(1);
  // Done: the cover goes, the scene wakes, and what waited behind it comes due in the same frame.
  EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Big", "Extra"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
  EXPECT_FALSE(SceneManager::IsChangingScenes());
  EXPECT_EQ(log,
            (std::vector<std::string>{"awake Cover", "enable Cover", "awake Root", "enable Root", "awake Child",
                                      "enable Child", "awake Second", "enable Second", "awake Extra", "enable Extra"}));
  EXPECT_EQ(engine->world().ObjectCount(), 5u);
}

TEST_F(SceneSteps, ATaskAwaitingTheLoadGoesOnOnceTheSceneIsAwake) {
  class Loader : public Component {
   public:
    std::vector<std::string> seen;
    Task Run() {
      co_await SceneManager::LoadSceneAsync("Big", LoadSceneMode::Additive);
      seen = *wakeLog;
    }
  };
  SceneManager::SetBuildInSteps(true);
  SceneManager::Register("Big", ThreeSteps());
  auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
  loader->StartTask(loader->Run());
  Step(2);
  EXPECT_TRUE(loader->seen.empty());
  Step(2);
  EXPECT_EQ(loader->seen.size(), 6u);
}

TEST_F(SceneSteps, AnEngineThatStopsMidBuildFreesWhatWasBuilt) {
  SceneManager::SetBuildInSteps(true);
  SceneManager::Register("Big", ThreeSteps());
  SceneManager::LoadSceneAsync("Big", LoadSceneMode::Single);
  Step(2);
  EXPECT_EQ(engine->world().ObjectCount(), 3u);
  engine->scenes().ResetAll();
  EXPECT_EQ(engine->world().ObjectCount(), 0u);
  EXPECT_FALSE(SceneManager::IsBuilding());
  // Nothing half built ever woke, so nothing has anything to undo.
  EXPECT_TRUE(log.empty());
}
