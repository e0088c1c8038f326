#pragma once
// Multicast events: handlers run synchronously in subscription order. A raise walks a snapshot,
// so handlers may subscribe or unsubscribe freely; one removed during a raise is skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sw {

/// Identifies one subscription; 0 is "none".
using Subscription = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription Subscribe(Handler h) {
    auto e = std::make_shared<Entry>(Entry{++next_, std::move(h), true});
    entries_.push_back(e);
    return e->id;
  }
  /// Unsubscribing an unknown or zero token does nothing; the token is reset to 0.
  void Unsubscribe(Subscription& id) {
    if (id == 0) return;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live = false;
        entries_.erase(it);
        break;
      }
    }
    id = 0;
  }
  void Raise(Args... args) {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->live) e->handler(args...);
  }
  bool HasSubscribers() const { return !entries_.empty(); }
  std::size_t SubscriberCount() const { return entries_.size(); }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }

 private:
  struct Entry {
    Subscription id;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Subscription next_ = 0;
};

}  // namespace sw
