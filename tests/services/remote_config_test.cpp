// Remote value assets following the remote settings service.
#include "services/remote_config.h"
#include "platform/services/services.h"
#include "services/remote_config_loader.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// Puts a settings service with fixed values in place of the global one. Setting values and
// announcing them are separate steps: Serve changes what the service holds, and a loaded asset
// sees it only after Complete.
class RemoteConfigTest : public ::testing::Test {
 protected:
  // Not owned: Services holds the object from SetUp until the reset in TearDown.
  FixedRemoteSettings* service = nullptr;
  void SetUp() override {
    auto s = std::make_unique<FixedRemoteSettings>();
    service = s.get();
    Services::SetRemoteSettings(std::move(s));
  }
  void TearDown() override { Services::Reset(); }
  // A document that fails to parse fails the test, but the assertion leaves only this helper and
  // the caller runs on.
  void Serve(const char* document) {
    std::string why;
    auto doc = RemoteDocument::Parse(document, why);
    ASSERT_TRUE(doc) << why;
    service->SetValues(*doc);
  }
};

}  // namespace

// The second constructor argument is the default. It shows only after Load, so an empty value
// means "not loaded" and never "absent from the service".
TEST_F(RemoteConfigTest, EachKindHoldsNothingBeforeLoadThenTheServiceValueOrItsDefault) {
  RemoteConfigBool flag("flag", true);
  RemoteConfigFloat speed("speed", 1.5f);
  RemoteConfigInt count("count", 3);
  RemoteConfigString group("group", "easy");
  EXPECT_FALSE(flag.Value().has_value());
  EXPECT_FALSE(speed.Value().has_value());
  EXPECT_FALSE(count.Value().has_value());
  EXPECT_FALSE(group.Value().has_value());

  Serve(R"({"speed": 2.25, "group": "hard"})");
  // Loading reads what the service already holds, with no notification needed.
  for (RemoteConfig* c : std::initializer_list<RemoteConfig*>{&flag, &speed, &count, &group}) c->Load();
  EXPECT_EQ(flag.Value(), true) << "absent: the default";
  EXPECT_EQ(speed.Value(), 2.25f);
  EXPECT_EQ(count.Value(), 3);
  EXPECT_EQ(group.Value(), "hard");
  EXPECT_EQ(speed.Describe(), "2.25");
  EXPECT_EQ(flag.Describe(), "true");
}

TEST_F(RemoteConfigTest, AFetchChangesTheValueFromItsNotificationOnAndACopyKeepsTheOldOne) {
  RemoteConfigString group("group", "easy");
  RemoteConfigInt absent("absent", 7);
  group.Load();
  absent.Load();
  const std::string copy = *group.Value();

  Serve(R"({"group": "hard"})");
  EXPECT_EQ(group.Value(), "easy") << "values change only at a notification";
  service->Complete(true, true, 200);
  EXPECT_EQ(group.Value(), "hard");
  EXPECT_EQ(copy, "easy");
  EXPECT_EQ(absent.Value(), 7) << "an absent key keeps its default after every fetch";

  // Whatever the notification says, the value is read again.
  Serve(R"({"group": "medium", "absent": "not a number"})");
  // Reports a failed fetch on purpose, and the new group value is taken over all the same.
  service->Complete(false, false, 0);
  EXPECT_EQ(group.Value(), "medium");
  // The key is now present but holds text, which an int asset treats like a missing key: it keeps
  // 7.
  EXPECT_EQ(absent.Value(), 7);
}

// After Unload a notification must not bring the value back, so the asset may no longer be
// listening.
TEST_F(RemoteConfigTest, AnUnloadedAssetForgetsItsValueAndHearsNoMore) {
  RemoteConfigString group("group", "easy");
  group.Load();
  group.Unload();
  EXPECT_FALSE(group.IsLoaded());
  EXPECT_FALSE(group.Value().has_value());
  Serve(R"({"group": "hard"})");
  service->Complete(true, true, 200);
  EXPECT_FALSE(group.Value().has_value());
}

class RemoteConfigLoaderTest : public test::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    Services::Reset();
  }
};

TEST_F(RemoteConfigLoaderTest, TheScenesLoaderLoadsItsAssetsWhileActiveAndTheyShareOneValue) {
  auto group = std::make_shared<RemoteConfigString>("group", "easy");
  GameObject* go = nullptr;
  RemoteConfigLoader* loader = nullptr;
  {
    BuildScope scope;  // as a scene builder sets the loader's list before it wakes
    go = GameObject::Create("RemoteValues");
    loader = go->AddComponent<RemoteConfigLoader>();
    // The same asset is listed twice, as when two users share it. Both entries see one value.
    loader->_configs = {group, group};
  }
  EXPECT_TRUE(group->IsLoaded());
  EXPECT_EQ(group->Value(), "easy");
  EXPECT_EQ(RemoteConfigLoader::Instance(), loader);
  // Deactivating the object unloads the asset, and being listed twice doesn't keep it loaded.
  go->SetActive(false);
  EXPECT_FALSE(group->IsLoaded());
  EXPECT_FALSE(group->Value().has_value());
}
