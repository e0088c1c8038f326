#pragma once
// Unsubscribes when the test leaves its scope, even through a failed ASSERT.
#include "platform/core/event.h"

namespace sw::test {

template <class... Args>
class ScopedSubscription {
 public:
  ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
      : event_(event), id_(event.Subscribe(std::move(handler))) {}
  ~ScopedSubscription() { event_.Unsubscribe(id_); }
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;

 private:
  Event<Args...>& event_;
  Subscription id_;
};

}  // namespace sw::test
