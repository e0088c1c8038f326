#include "platform/core/event.h"

#include "platform/core/object.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sw;

TEST(Event, HandlersRunInSubscriptionOrderAndRemovedOnesAreSkippedMidRaise) {
  Event<int> ev;
  std::vector<std::string> calls;
  EventSubscription second, late;
  auto first = ev.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.Reset();  // removed during the raise: must not run
  });
  second = ev.Subscribe([&](int) { calls.push_back("second"); });
  auto third = ev.Subscribe([&](int) {
    calls.push_back("third");
    // Added during the raise: runs next time.
    if (!late.IsSubscribed()) late = ev.Subscribe([&](int) { calls.push_back("late"); });
  });
  ev.Raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third"}));
  EXPECT_FALSE(second.IsSubscribed());
  calls.clear();
  ev.Raise(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 8", "third", "late"}));
}

TEST(Event, SubscriptionEndsWithItsHandleAndOutlivingTheEventIsHarmless) {
  int calls = 0;
  Event<> ev;
  {
    auto sub = ev.Subscribe([&] { ++calls; });
    ev.Raise();
    EventSubscription moved = std::move(sub);  // the move keeps the one subscription
    ev.Raise();
    EXPECT_EQ(ev.SubscriberCount(), 1u);
  }
  ev.Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(ev.HasSubscribers());

  EventSubscription dangling;
  {
    auto owned = std::make_unique<Event<>>();
    dangling = owned->Subscribe([&] { ++calls; });
    EXPECT_TRUE(dangling.IsSubscribed());
  }
  EXPECT_FALSE(dangling.IsSubscribed());
  dangling.Reset();  // the event is gone: nothing to touch
}

namespace {

Event<int> g_ping;

class Listener : public Component {
 public:
  std::vector<int>* heard = nullptr;
  bool forLife = false;

 protected:
  void Awake() override {
    if (forLife) ListenUntilDestroyed(g_ping, [this](int v) { heard->push_back(v); });
  }
  void OnEnable() override {
    if (!forLife) ListenWhileEnabled(g_ping, [this](int v) { heard->push_back(v); });
  }
};

class ListenerTest : public test::EngineTest {
 protected:
  Listener* Make(bool forLife) {
    BuildScope build;  // fields first, as a template would have them, then Awake and OnEnable
    GameObject* go = GameObject::Create(forLife ? "ForLife" : "WhileEnabled");
    auto* l = go->AddComponent<Listener>();
    l->heard = &heard;
    l->forLife = forLife;
    return l;
  }
  std::vector<int> heard;
};

}  // namespace

TEST_F(ListenerTest, WhileEnabledListenersStopOnDisableAndStartAgainOnEnable) {
  Listener* l = Make(false);
  g_ping.Raise(1);
  l->gameObject()->SetActive(false);
  g_ping.Raise(2);
  l->gameObject()->SetActive(true);
  g_ping.Raise(3);
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
  Destroy(l->gameObject());
  Step();
  g_ping.Raise(4);
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
  EXPECT_FALSE(g_ping.HasSubscribers());
}

TEST_F(ListenerTest, ListenersForLifeHearWhileHiddenAndNeverAfterDestruction) {
  Listener* l = Make(true);
  l->gameObject()->SetActive(false);
  g_ping.Raise(1);  // a hidden component still hears what shows it again
  Destroy(l->gameObject());
  Step();
  // ASan would report the call into the freed component if the subscription survived it.
  g_ping.Raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_FALSE(g_ping.HasSubscribers());
}
