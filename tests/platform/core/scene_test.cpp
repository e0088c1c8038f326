/*
 * Runs an additive scene load and unload from inside a task and checks, frame by frame, what is
 * loaded and how many objects exist.
 */
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace sw;

namespace {

class Flow : public Component {
 public:
  std::vector<std::string> log;
  Task Run() {
    auto load = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    EXPECT_FALSE(SceneManager::IsLoaded("Game"));
    co_await load;
    log.push_back("loaded");
    SceneManager::SetActiveScene("Game");
    // New objects go into the active scene, so this one belongs to Game only because
    // SetActiveScene came first. It is Game's second root and goes with the unload.
    GameObject::Create("MadeInGame");
    co_await SceneManager::UnloadSceneAsync("Game");
    log.push_back("unloaded");
  }
};

class Scenes : public test::EngineTest {};

}  // namespace

TEST_F(Scenes, AdditiveLoadsCompleteLaterAndUnloadDestroysTheirObjects) {
  // Flow lives in General, so its task outlives the unloading of Game.
  SceneManager::Register("General", [] { GameObject::Create("Manager")->AddComponent<Flow>(); });
  SceneManager::Register("Game", [] { GameObject::Create("Level"); });
  SceneManager::LoadSceneAsync("General", LoadSceneMode::Single);
  Step(1);
  ASSERT_TRUE(SceneManager::IsLoaded("General"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "General");
  Flow* flow = SceneManager::GetSceneByName("General")->GetRootGameObjects()[0]->GetComponent<Flow>();
  flow->StartTask(flow->Run());
  Step(1);
  EXPECT_EQ(flow->log, (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(SceneManager::GetSceneByName("Game")->GetRootGameObjects().size(), 2u);
  // These are Manager, Level and MadeInGame; after the unload Manager alone is left.
  EXPECT_EQ(engine->world().ObjectCount(), 3u);
  Step(1);
  EXPECT_EQ(flow->log.back(), "unloaded");
  EXPECT_FALSE(SceneManager::IsLoaded("Game"));
  EXPECT_EQ(engine->world().ObjectCount(), 1u);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "General");
}
