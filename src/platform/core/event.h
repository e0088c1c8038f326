#pragma once
// Multicast events: handlers run synchronously in subscription order. A raise walks a snapshot,
// so handlers may subscribe or unsubscribe freely; one removed during a raise is skipped.
//
// A subscription is a move-only handle that unsubscribes when it is reset, reassigned or
// destroyed, so a listener can never be called after its owner is gone. Components normally do
// not hold handles themselves: Component::ListenWhileEnabled and ListenUntilDestroyed tie the
// subscription to the component's life (platform/core/object.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sw {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class [[nodiscard]] EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
  ~EventSubscription() { Reset(); }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  EventSubscription(EventSubscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
  EventSubscription& operator=(EventSubscription&& o) noexcept {
    if (this != &o) {
      Reset();
      core_ = std::move(o.core_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }

  /// Unsubscribes now. Harmless when already reset or when the event itself is gone.
  void Reset() {
    if (id_ == 0) return;
    if (auto core = core_.lock()) core->Remove(id_);
    core_.reset();
    id_ = 0;
  }
  bool IsSubscribed() const { return id_ != 0 && !core_.expired(); }

 private:
  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventSubscription Subscribe(Handler h) {
    auto e = std::make_shared<Entry>(Entry{++core_->next, std::move(h), true});
    core_->entries.push_back(e);
    return EventSubscription(core_, e->id);
  }
  void Raise(Args... args) {
    const std::size_t n = core_->entries.size();
    if (n == 0) return;
    // The core is held for the raise: a handler may destroy the event's owner (a button's click
    // that closes its own screen).
    auto core = core_;
    // The usual handful of subscribers is snapshotted on the stack, so a raise every frame
    // allocates nothing; the snapshot keeps the entries alive whatever the handlers do.
    constexpr std::size_t SMALL = 8;
    if (n <= SMALL) {
      std::array<std::shared_ptr<Entry>, SMALL> snapshot;
      std::copy(core->entries.begin(), core->entries.end(), snapshot.begin());
      for (std::size_t i = 0; i < n; ++i)
        if (snapshot[i]->live) snapshot[i]->handler(args...);
      return;
    }
    auto snapshot = core->entries;
    for (auto& e : snapshot)
      if (e->live) e->handler(args...);
  }
  bool HasSubscribers() const { return !core_->entries.empty(); }
  std::size_t SubscriberCount() const { return core_->entries.size(); }
  void Clear() {
    for (auto& e : core_->entries) e->live = false;
    core_->entries.clear();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
    bool live;
  };
  struct Core : detail::EventCore {
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t next = 0;
    void Remove(std::uint64_t id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id == id) {
          (*it)->live = false;
          entries.erase(it);
          return;
        }
      }
    }
  };
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace sw
