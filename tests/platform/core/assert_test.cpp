// Programmer errors assert, and the fallback a release build takes afterwards leaves things sane.
#include "platform/core/assert.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "support/assert_capture.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <functional>
#include <string>
#include <vector>

using namespace sw;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Assert, ConditionIsEvaluatedOnceInDebugBuildsAndNeverInRelease) {
  // Replaces the default handler, which would abort, and keeps the messages for comparison.
  test::RecordAsserts asserts;
  int evaluated = 0;
  // The increment makes evaluation visible: the condition becomes 1 == 0 and fails, and the
  // message then reads the value already raised, hence "counted 1". The next assert raises it to 2
  // and passes without a message.
  SW_ASSERT(++evaluated == 0, "counted {}", evaluated);
  SW_ASSERT(++evaluated > 0, "never reported");
#ifdef NDEBUG
  EXPECT_EQ(evaluated, 0);
  EXPECT_TRUE(asserts.messages.empty());
#else
  EXPECT_EQ(evaluated, 2);
  EXPECT_EQ(asserts.messages, (std::vector<std::string>{"counted 1"}));
#endif
}

#ifndef NDEBUG
// Handlers behave as a stack tied to scope: when the inner recorder is destroyed, the throwing
// handler is active again. Built only where asserts exist, since otherwise nothing would throw.
TEST(Assert, HandlersNestAndTheOuterOneComesBack) {
  test::ThrowOnAssert outer;
  {
    test::RecordAsserts inner;
    SW_ASSERT(false, "recorded");
    EXPECT_EQ(inner.messages, (std::vector<std::string>{"recorded"}));
  }
  EXPECT_THROW(SW_ASSERT(false, "thrown"), test::AssertFailure);
}

// EXPECT_DEATH runs the block in a child process and matches the pattern against its standard
// error. No test handler is installed here, so the default one answers. A suite name ending in
// DeathTest makes googletest run it before the others.
TEST(AssertDeathTest, DefaultHandlerLogsThePlaceAndTheMessageAndAborts) {
  // The game's log lines go to standard output; the child sends them where the check can read them.
  EXPECT_DEATH(
      {
        spdlog::set_default_logger(spdlog::stderr_logger_st("death"));
        SW_ASSERT(1 + 1 == 3, "arithmetic is {}", "broken");
      },
      R"(assert_test\.cpp:[0-9]+: assert \(1 \+ 1 == 3\) failed: arithmetic is broken)");
}
#endif

// ---------------------------------------------------------------------------------------------
// Misuse of the engine

namespace {

// Never finishes, so if it were started by mistake it would still show up in RunningCount.
Task Forever() {
  while (true) co_await NextFrame();
}

// Adds nothing of its own; it is there to have a component on which StartTask can be called.
class Idle : public Component {};

class Asserts : public test::EngineTest {};

}  // namespace

// Release builds take the same fallbacks, only without the assert.

TEST_F(Asserts, MisuseAssertsAndTheFallbackLeavesThingsAsTheyWere) {
  // Each case passes only if its misuse returns true and, in debug builds, exactly one assert was
  // recorded that contains the message. Part of the text is enough.
  struct Case {
    const char* name;
    const char* message;
    // Commits the misuse; true when the state afterwards is what the fallback promises.
    std::function<bool()> misuse;
  };
  const Case cases[] = {
      {"task on an inactive component", "StartTask: 'Sleeper' is not active",
       [] {
         GameObject* go = GameObject::Create("Sleeper");
         auto* c = go->AddComponent<Idle>();
         go->SetActive(false);
         TaskHandle h = c->StartTask(Forever());
         // Both halves matter: the caller gets an empty handle, and no task was left behind in the
         // engine.
         return !h && Engine::Current().tasks().RunningCount() == 0;
       }},
      {"parent onto its own grandchild", "SetParent: Top cannot become a child of itself or of its own descendant",
       [] {
         GameObject* top = GameObject::Create("Top");
         GameObject* mid = GameObject::Create("Mid", top->transform());
         GameObject* low = GameObject::Create("Low", mid->transform());
         // Accepting this would close the loop Top, Mid, Low, Top, and a climb to the root would
         // never end. The refusal leaves Top without a parent and still the root of Low.
         top->transform()->SetParent(low->transform());
         return top->transform()->parent() == nullptr && low->transform()->root() == top->transform();
       }},
      {"parent onto itself", "SetParent: Alone cannot become a child",
       [] {
         GameObject* alone = GameObject::Create("Alone");
         alone->transform()->SetParent(alone->transform());
         return alone->transform()->parent() == nullptr && alone->transform()->childCount() == 0;
       }},
      {"load an unknown scene", "LoadSceneAsync: no scene named 'Nowhere'",
       [] {
         SceneOperation op = SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Single);
         Engine::Current().Frame(1.0f / 60);
         // The operation must report itself done although nothing was loaded, or code waiting for
         // it would wait forever.
         return op.isDone() && SceneManager::LoadedSceneNames().empty();
       }},
      {"unload an unknown scene", "UnloadSceneAsync: no scene named 'Nowhere'",
       [] {
         SceneManager::Register("Here", [] { GameObject::Create("Resident"); });
         SceneManager::LoadSceneAsync("Here");
         Engine::Current().Frame(1.0f / 60);
         // A real scene is loaded first, so the check can show that the failed unload did not take
         // it away.
         SceneOperation op = SceneManager::UnloadSceneAsync("Nowhere");
         Engine::Current().Frame(1.0f / 60);
         return op.isDone() && SceneManager::LoadedSceneNames() == std::vector<std::string>{"Here"};
       }},
      {"activate a scene that is not loaded", "SetActiveScene: 'Later' is not loaded",
       [] {
         // Registered but not loaded: knowing the name is not enough to make a scene active.
         SceneManager::Register("Later", [] {});
         return !SceneManager::SetActiveScene("Later") && SceneManager::GetActiveScene() == nullptr;
       }},
      {"destroy a transform on its own", "Destroy: the transform of 'Kept' goes only with its object",
       [] {
         GameObject* go = GameObject::Create("Kept");
         // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
         // frame below gives a deferred destruction time to happen; the one component left is the
         // transform.
         Ref<GameObject> ref = go->ref();
         Destroy(go->transform());
         Engine::Current().Frame(1.0f / 60);
         return ref && go->transform() != nullptr && go->components().size() == 1;
       }},
      {"instantiate a template without a builder", "Instantiate: template 'Hollow' has no builder",
       [] {
         // Besides returning null, the refusal must not leave a half-made object in the world.
         return Instantiate(Prefab{"Hollow", nullptr}) == nullptr && Engine::Current().world().ObjectCount() == 0;
       }},
      {"physics world installed after the first collider", "Physics::Install: install the world before",
       [] {
         GameObject* box = GameObject::Create("Box");
         box->transform()->SetPosition({0, -1, 0});
         box->AddComponent<BoxCollider>();
         // The loop below has already installed a world, and the box's collider lives in it. A
         // second world would be empty, so the ray going down from y = 5 hits the box at y = -1
         // only if the first one stayed.
         Physics::Install(PhysicsWorld::CreateBullet());
         auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
         return hit && hit->collider->gameObject() == box;
       }},
      {"collider on a layer that does not exist", "SetLayer: no layer 32",
       [] {
         auto world = PhysicsWorld::CreateBullet();
         ColliderId id = world->CreateBox({1, 1, 1});
         // A valid layer is set first, so the check can tell a refused change from one that reset
         // the layer to a default.
         world->SetLayer(id, 3);
         world->SetLayer(id, 32);
         return world->GetLayer(id) == 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old engine goes before the new one is built; assigning straight away would have both
    // alive for a moment.
    engine.reset();  // each case in a world of its own
    engine = std::make_unique<Engine>();
    Physics::Install(PhysicsWorld::CreateBullet());
    // Installed after the setup, so the list holds only what the misuse itself reports.
    test::RecordAsserts asserts;
    EXPECT_TRUE(c.misuse()) << "the fallback did not hold";
#ifdef NDEBUG
    EXPECT_TRUE(asserts.messages.empty());
#else
    EXPECT_THAT(asserts.messages, ElementsAre(HasSubstr(c.message)));
#endif
  }
}

// ---------------------------------------------------------------------------------------------
// Immediate destruction while the world walks its objects

namespace {

// The moments at which the world is going through its objects or components and a removal could
// pull one out from under it.
enum class Walk { OnEnable, Start, Update, LateUpdate, Focus, OnDisable, OnDestroy };

/// Destroys its victim from inside one of the walks, once.
class Destroyer : public Component {
 public:
  Walk when = Walk::Update;
  bool deferred = false;
  // Reads as null once the object is gone, so a late callback finds nothing to destroy.
  Ref<GameObject> victim;

 protected:
  void OnEnable() override { Act(Walk::OnEnable); }
  void Start() override { Act(Walk::Start); }
  void Update() override { Act(Walk::Update); }
  void LateUpdate() override { Act(Walk::LateUpdate); }
  void OnApplicationFocus(bool) override { Act(Walk::Focus); }
  void OnDisable() override { Act(Walk::OnDisable); }
  void OnDestroy() override { Act(Walk::OnDestroy); }

 private:
  void Act(Walk now) {
    GameObject* v = victim.Get();
    if (now != when || !v) return;
    // Dropped before the destruction so that it is tried once. The test steps two frames, and a
    // victim still alive at a second Update would otherwise record a second assert.
    victim.Reset();
    if (deferred)
      Destroy(v);
    else
      DestroyImmediate(v);
  }
};

}  // namespace

// A forbidden immediate destruction is postponed, not lost: the walk finishes undisturbed, and the
// victim is gone by the end of the next full frame. The deferred cases do the same thing through
// Destroy and must not assert.
TEST_F(Asserts, ImmediateDestructionDuringAWalkAssertsAndWaitsForTheEndOfTheFrame) {
  struct Case {
    const char* name;
    Walk when;
    bool deferred;
  };
  const Case cases[] = {
      {"OnEnable, in a lifecycle refresh", Walk::OnEnable, false},
      {"Start", Walk::Start, false},
      {"Update", Walk::Update, false},
      {"LateUpdate", Walk::LateUpdate, false},
      {"a focus broadcast", Walk::Focus, false},
      {"OnDisable, in a lifecycle refresh", Walk::OnDisable, false},
      {"OnDestroy, in an immediate destruction", Walk::OnDestroy, false},
      {"Update, deferred", Walk::Update, true},
      {"OnDestroy, deferred", Walk::OnDestroy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    engine = std::make_unique<Engine>();
    Physics::Install(PhysicsWorld::CreateBullet());
    test::RecordAsserts asserts;
    Ref<GameObject> victim = GameObject::Create("Victim")->ref();
    GameObject* holder = GameObject::Create("Holder");
    {
      // Authored before it wakes, so that its OnEnable already knows what to do.
      BuildScope build;
      auto* d = holder->AddComponent<Destroyer>();
      d->when = c.when;
      d->deferred = c.deferred;
      d->victim = victim;
    }
    // By the end of this frame OnEnable, Start, Update and LateUpdate have run. The other three
    // moments do not come by themselves and are provoked below.
    Step(1);
    if (c.when == Walk::Focus) engine->SetFocus(false);
    if (c.when == Walk::OnDisable) holder->SetActive(false);
    if (c.when == Walk::OnDestroy) DestroyImmediate(holder);  // outside every walk: allowed
    // Checked between frames: the walking state must have been undone, including after walks
    // started by the calls just above.
    EXPECT_EQ(engine->world().IsWalking(), false);
    // A victim condemned outside a frame, as in the focus, OnDisable and OnDestroy cases, goes at
    // the end of this one.
    Step(1);
    EXPECT_FALSE(victim) << "the victim goes at the end of the frame at the latest";
#ifdef NDEBUG
    EXPECT_TRUE(asserts.messages.empty());
#else
    if (c.deferred) {
      EXPECT_TRUE(asserts.messages.empty()) << "deferred destruction is always allowed";
    } else {
      // Exactly one message: the postponed destruction at the end of the frame must not assert
      // again.
      EXPECT_THAT(asserts.messages,
                  ElementsAre(HasSubstr("DestroyImmediate: 'Victim' while the world walks its objects")));
    }
#endif
  }
}
