#pragma once
// A readable record of another type than the one asked for: the file is intact but holds
// something else, which callers may want to tell apart from damage.
#include "platform/storage/record_error.h"

namespace sw {

class InvalidCastError : public RecordError {
 public:
  using RecordError::RecordError;
};

}  // namespace sw
