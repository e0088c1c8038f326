#pragma once
// Raised by the record file operations: a record that cannot be read or written. The message
// names the file when there is one.
#include <stdexcept>

namespace sw {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sw
