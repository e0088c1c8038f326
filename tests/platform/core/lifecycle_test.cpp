#include "platform/core/engine.h"
#include "platform/core/scene_singleton.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

using namespace sw;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string tag;
  bool ticks = true;

 protected:
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  void OnApplicationFocus(bool f) override { g_calls.push_back(tag + (f ? ".Focus" : ".Unfocus")); }
};

class Quiet : public Component {};

class Lifecycle : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  Recorder* Add(GameObject* go, const std::string& tag) {
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
  }
};

Prefab TwoLevelPrefab() {
  return Prefab{"Parent", [](GameObject& root) {
                  auto* p = root.AddComponent<Recorder>();
                  p->tag = "parent";
                  GameObject* child = GameObject::Create("Child", root.transform());
                  auto* c = child->AddComponent<Recorder>();
                  c->tag = "child";
                }};
}

}  // namespace

TEST_F(Lifecycle, OrderFromCreationToDestruction) {
  GameObject* root = Instantiate(TwoLevelPrefab());
  // Builders set fields before anything wakes up; parents wake before children.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.Start", "child.Start", "parent.Update", "child.Update",
                                               "parent.LateUpdate", "child.LateUpdate"}));
  g_calls.clear();
  Destroy(root);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  Step();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                                      "parent.OnDisable", "child.OnDisable", "child.OnDestroy", "parent.OnDestroy"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndInactiveObjectsDoNotWake) {
  GameObject* root = Instantiate(TwoLevelPrefab());
  GameObject* child = root->transform()->GetChild(0)->gameObject();
  Step();
  g_calls.clear();
  root->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());

  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  Add(hidden, "hidden");
  Step();
  EXPECT_TRUE(g_calls.empty()) << "a component on an inactive object must not wake";
  hidden->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateButStillWakes) {
  GameObject* go = GameObject::Create("Go");
  Recorder* r = nullptr;
  {
    BuildScope build;
    r = Add(go, "r");
    r->SetEnabled(false);
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake"}));
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, RefsGoNullAfterDestructionAndLookupsWalkDepthFirst) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  GameObject* c = GameObject::Create("C", b->transform());
  GameObject* d = GameObject::Create("D", a->transform());
  auto* qa = a->AddComponent<Quiet>();
  auto* qc = c->AddComponent<Quiet>();
  auto* qd = d->AddComponent<Quiet>();
  EXPECT_EQ(a->GetComponentsInChildren<Quiet>(), (std::vector<Quiet*>{qa, qc, qd}));
  b->SetActive(false);
  EXPECT_EQ(a->GetComponentsInChildren<Quiet>(), (std::vector<Quiet*>{qa, qd}));
  EXPECT_EQ(a->GetComponentsInChildren<Quiet>(true), (std::vector<Quiet*>{qa, qc, qd}));
  EXPECT_EQ(c->GetComponentInParent<Quiet>(), qc);

  Ref<GameObject> rb = b->ref();
  Ref<Quiet> rc = qc->SelfRef(qc);
  Destroy(b);
  Step();
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rc);
  EXPECT_EQ(a->transform()->childCount(), 1);
}

TEST_F(Lifecycle, FocusReachesActiveComponentsOnly) {
  GameObject* on = GameObject::Create("On");
  Add(on, "on");
  GameObject* off = GameObject::Create("Off");
  Add(off, "off");
  off->SetActive(false);
  g_calls.clear();
  engine->SetFocus(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"on.Unfocus"}));
}

TEST_F(Lifecycle, TransformsComposeAndKeepWorldPoseOnReparent) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetLocalPosition({1, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  std::uint64_t before = child->transform()->changeCount();
  parent->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_NE(child->transform()->changeCount(), before) << "a moved parent must mark its children changed";
  Vector3 world = child->transform()->position();
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(glm::length(child->transform()->position() - world), 0, 1e-5);
  EXPECT_NEAR(child->transform()->lossyScale().x, 2, 1e-5);
}

namespace {
class Manager : public SceneSingleton<Manager> {};
}  // namespace

TEST_F(Lifecycle, SceneSingletonLaterInstanceReplacesEarlierOne) {
  auto* first = GameObject::Create("M1")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  GameObject* second = GameObject::Create("M2");
  auto* m2 = second->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), m2);
  Destroy(second);
  Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
}
