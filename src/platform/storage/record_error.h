#pragma once
// Raised by the record file operations: a record that cannot be read or written. The message
// names the file when there is one.
#include <stdexcept>

namespace sw {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The bytes were read but are no record: cut short, garbled, or beyond the record limits. Unlike
/// a file that could not be read at all, such a file will never read better, so whoever replaces
/// it should keep the bytes first.
class DamagedRecordError : public RecordError {
 public:
  using RecordError::RecordError;
};

}  // namespace sw
