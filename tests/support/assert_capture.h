#pragma once
// Broken asserts as something a test can check, instead of an abort of the whole test binary.
// Throwing is the quick way to check that a misuse asserts; recording lets the code go on, so a
// test also sees the fallback that a release build would take.
#include "platform/core/assert.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace sw::test {

struct AssertFailure : std::logic_error {
  explicit AssertFailure(const AssertInfo& info) : std::logic_error(info.message), condition(info.condition) {}
  std::string condition;
};

/// While alive, a broken assert throws AssertFailure: EXPECT_THROW(Misuse(), test::AssertFailure).
/// Not for asserts inside destructors or frame tasks, which cannot pass an exception on.
class ThrowOnAssert {
 public:
  ThrowOnAssert() : previous_(SetAssertHandler([](const AssertInfo& info) { throw AssertFailure(info); })) {}
  ~ThrowOnAssert() { SetAssertHandler(std::move(previous_)); }
  ThrowOnAssert(const ThrowOnAssert&) = delete;
  ThrowOnAssert& operator=(const ThrowOnAssert&) = delete;

 private:
  AssertHandler previous_;
};

/// While alive, broken asserts are recorded (their messages, in order) and the code goes on.
class RecordAsserts {
 public:
  RecordAsserts() : previous_(SetAssertHandler([this](const AssertInfo& info) { messages.push_back(info.message); })) {}
  ~RecordAsserts() { SetAssertHandler(std::move(previous_)); }
  RecordAsserts(const RecordAsserts&) = delete;
  RecordAsserts& operator=(const RecordAsserts&) = delete;

  std::vector<std::string> messages;

 private:
  AssertHandler previous_;
};

}  // namespace sw::test
