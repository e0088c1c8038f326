/*
 * Builds a thread on a bare source object and checks its two-point line, its texture scroll, and
 * the clean-up when the material is swapped or the level finishes. The fixture keeps its own
 * pointer to the material, so the tests can still read its offsets after the thread has let go of
 * it.
 */
#include "coil/thread_object.h"
#include "model/game_events.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "support/engine_fixture.h"

using namespace sw;

class ThreadObjectTest : public test::EngineTest {
 protected:
  ThreadObject* thread = nullptr;
  std::shared_ptr<Material> material = std::make_shared<Material>("Line");
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* src = GameObject::Create("Source");
    src->transform()->SetPosition({1, 5, 0});
    auto* line = src->AddComponent<LineRenderer>();
    line->sharedMaterial = material;
    thread = src->AddComponent<ThreadObject>();
    thread->_lineRenderer = line->SelfRef(line);
    thread->_maxOffsetSpeed = 2.0f;
  }
};

TEST_F(ThreadObjectTest, RunsFromTheSourceAndScrollsWithTheCoilSpeed) {
  thread->CreateThread({0, 0.3f, 0});
  auto& points = thread->GetLineRenderer()->positions;
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], Vector3(1, 5, 0));
  EXPECT_EQ(points[1], Vector3(0, 0.3f, 0));
  Step();
  thread->UpdateThread(0.5f);
  // One 60 Hz frame at half speed: 2.0 x 0.5 / 60 = 0.0167. Both textures must move by the same
  // amount, or the bumps would slide against the colour.
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 2.0f * 0.5f / 60, 1e-6f);
  EXPECT_NEAR(material->GetTextureOffset("_BumpMap").x, 2.0f * 0.5f / 60, 1e-6f);

  auto other = std::make_shared<Material>("Line");
  thread->SetSharedMaterial(other);
  EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0, 0)) << "the old material is left clean";
  EXPECT_FLOAT_EQ(thread->CurrentTextureOffset(), 0);
}

TEST_F(ThreadObjectTest, DisappearsWhenTheTwistStageIsFinished) {
  Step();
  thread->UpdateThread(1.0f);
  GameEvents::OnLevelFinished.Raise();
  EXPECT_FALSE(thread->gameObject()->activeSelf());
  EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0, 0));
  // The handler must unsubscribe while the event is still being raised.
  EXPECT_FALSE(GameEvents::OnLevelFinished.HasSubscribers());
}
