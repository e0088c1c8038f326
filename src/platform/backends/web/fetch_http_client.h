#pragma once
// HTTPS through the page's fetch: the browser runs the transfer beside the page's one thread, and
// the frame asks whether it has ended. The rules are the desktop client's, as far as a page can
// hold them: https only (a redirect that ends anywhere else fails), the request's time-out for the
// whole transfer from the first byte sent to the last one read, its size cap on the body, no
// cookies, no cache. The browser verifies certificates itself and does not say why a connection
// failed, so a refused certificate reads as a failed connection here.
#include "platform/services/http_client.h"

#include <memory>

namespace sw {

class FetchHttpClient : public IHttpClient {
 public:
  FetchHttpClient();
  /// Ends every transfer still running (as Cancelled).
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  std::unique_ptr<HttpTransfer> Start(HttpRequest request) override;

 private:
  int id_;
};

}  // namespace sw
