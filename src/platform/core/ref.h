#pragma once
// Checked handles: a Ref resolves to null once its object has been freed, so references that can
// outlive their target never dangle.
#include <memory>

namespace sw {

/// Shared by an object and every Ref to it; the object drops it when freed.
struct LifeToken {};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj, const std::shared_ptr<LifeToken>& life) : obj_(obj), life_(life) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : obj_(other.RawUnchecked()), life_(other.Life()) {}

  T* Get() const { return life_.expired() ? nullptr : obj_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    obj_ = nullptr;
    life_.reset();
  }

  T* RawUnchecked() const { return obj_; }
  const std::weak_ptr<LifeToken>& Life() const { return life_; }

 private:
  T* obj_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace sw
