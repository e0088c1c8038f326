// Attribution starts when the run starts and each time the game comes back from the background.
#include "analytics/attribution_manager.h"

#include "platform/services/services.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace sw;

namespace {

// Hands out one counting instance per key. They live in the fixture's map, so the test can read
// the counts after the service has taken ownership of this object.
class CountingAttribution : public IAttribution {
 public:
  struct Instance : IAttributionInstance {
    void Connect() override { ++connects; }
    int connects = 0;
  };
  explicit CountingAttribution(std::map<std::string, Instance>& instances) : instances_(instances) {}
  // Asking for a new key creates its entry, so the map also records which keys were requested.
  // Entries of a std::map keep their address as others are added.
  IAttributionInstance* GetInstance(std::string_view key) override { return &instances_[std::string(key)]; }

 private:
  std::map<std::string, Instance>& instances_;
};

class Attribution : public test::EngineTest {
 protected:
  std::map<std::string, CountingAttribution::Instance> instances;
  void SetUp() override {
    EngineTest::SetUp();
    Services::SetAttribution(std::make_unique<CountingAttribution>(instances));
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Comes while the map the fake refers to still exists.
    Services::Reset();
  }
};

}  // namespace

TEST_F(Attribution, ConnectsAtStartAndOnEveryReturnFromTheBackground) {
  AttributionManager* manager = nullptr;
  {
    BuildScope scope;
    manager = GameObject::Create("AttributionManager")->AddComponent<AttributionManager>();
    manager->_apiKey = "game-key";
  }
  EXPECT_TRUE(instances.empty()) << "not before the component starts";
  Step();
  // Checked with count() first, because operator[] below would add a missing key and hide that it
  // was never requested.
  ASSERT_EQ(instances.count("game-key"), 1u);
  EXPECT_EQ(instances["game-key"].connects, 1);
  EXPECT_EQ(manager->AttributionInstance(), &instances["game-key"]);

  engine->SetPaused(true);
  EXPECT_EQ(instances["game-key"].connects, 1) << "going to the background does nothing";
  engine->SetPaused(false);
  EXPECT_EQ(instances["game-key"].connects, 2);
  // A second round trip tells a connect on each return from a single reconnect: 1 at the start,
  // then 2, then 3.
  engine->SetPaused(true);
  engine->SetPaused(false);
  EXPECT_EQ(instances["game-key"].connects, 3);
  EXPECT_EQ(instances.size(), 1u) << "only the layout's key";
}
