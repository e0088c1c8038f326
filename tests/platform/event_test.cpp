/*
 * Checks that an event's handlers may be added and removed while the event is being raised.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sw;

TEST(Event, HandlersRunInSubscriptionOrderAndRemovedOnesAreSkippedMidRaise) {
  Event<int> ev;
  std::vector<std::string> calls;
  Subscription second = 0;
  ev.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    ev.Unsubscribe(second);  // removed during the raise: must not run
  });
  second = ev.Subscribe([&](int) { calls.push_back("second"); });
  ev.Subscribe([&](int) {
    calls.push_back("third");
    ev.Subscribe([&](int) { calls.push_back("late"); });  // added during the raise: runs next time
  });
  ev.Raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third"}));
  // Unsubscribe clears the caller's handle, so the first handler passes 0 when it calls again in
  // the next raise.
  EXPECT_EQ(second, 0u);
  calls.clear();
  // The third handler adds another late one during this raise too, so only the one from raise 7
  // runs now.
  ev.Raise(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 8", "third", "late"}));
}
