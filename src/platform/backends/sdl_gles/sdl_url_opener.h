#pragma once
#include "platform/services/url_opener.h"

namespace sw {

/// The system's handler for the address (the desktop's default browser or file viewer).
class SdlUrlOpener : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace sw
