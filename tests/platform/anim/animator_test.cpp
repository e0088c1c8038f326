#include "platform/anim/animator.h"
#include "core/utils/frame.h"
#include "support/engine_fixture.h"

using namespace sw;

class AnimatorTest : public test::EngineTest {
 protected:
  Animator* anim = nullptr;
  GameObject* target = nullptr;
  std::vector<std::string> events;
  EventSubscription sub;
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* root = GameObject::Create("Root");
    target = GameObject::Create("Body", root->transform());
    anim = root->AddComponent<Animator>();
    anim->AddState({"Idle", 1.0f, true, nullptr, "", {}});
    anim->AddState({"Grow",
                    0.5f,
                    false,
                    [](Animator& a, float t) {
                      if (Transform* b = a.Bound("Body")) b->SetLocalScale(Vector3(1 + t));
                    },
                    "Idle",
                    {{0.5f, "half"}, {1.0f, "done"}}});
    anim->AddTransition("Go", "Idle", "Grow");
    anim->SetDefaultState("Idle");
    sub = anim->OnAnimationEvent.Subscribe([this](const std::string& e) { events.push_back(e); });
  }
};

TEST_F(AnimatorTest, TriggerPlaysTheStateFiresItsEventsAndMovesOn) {
  Step();
  EXPECT_EQ(anim->CurrentState(), "Idle");
  anim->SetTrigger("Go");
  Step(16);  // just past a quarter of a second of 0.5
  EXPECT_EQ(anim->CurrentState(), "Grow");
  EXPECT_NEAR(target->transform()->localScale().x, 1.5f, 0.04f);
  EXPECT_EQ(events, (std::vector<std::string>{"half"}));
  Step(20);
  EXPECT_EQ(events, (std::vector<std::string>{"half", "done"}));
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_NEAR(target->transform()->localScale().x, 2.0f, 1e-5f);
  anim->SetTrigger("Nope");
  Step();
  EXPECT_EQ(anim->CurrentState(), "Idle") << "a trigger without a transition changes nothing";
}

TEST_F(AnimatorTest, RebindFindsAReplacedChild) {
  Step();
  Destroy(target);
  Step();
  GameObject* fresh = GameObject::Create("Body", anim->transform());
  anim->Rebind();
  anim->SetTrigger("Go");
  Step(40);
  EXPECT_NEAR(fresh->transform()->localScale().x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, FrameReportsItsDisappearanceAndEffectsRemoveThemselves) {
  auto* frame = GameObject::Create("Frame")->AddComponent<Frame>();
  int gone = 0;
  auto sub = frame->OnDisappear.Subscribe([&] { ++gone; });
  frame->HandleEvent();
  EXPECT_EQ(gone, 1);

  GameObject* fx = GameObject::Create("Effect");
  Ref<GameObject> ref = fx->ref();
  {
    BuildScope build;
    fx->AddComponent<ParticleSystemAutodestroyer>()->_timer = 0.5f;
  }
  Step(29);
  EXPECT_TRUE(ref);
  Step(2);
  EXPECT_FALSE(ref);
}
