#pragma once
// HTTPS over libcurl on one worker thread of its own: every transfer of the client shares one
// multi handle there, so a slow answer holds up nobody, the main thread never touches a socket or
// a certificate, and dropping a transfer's handle takes it off the wire at once.
//
// What every transfer gets, whatever the caller asks: https only (redirects too, at most three),
// the peer's certificate chain and host name verified, TLS 1.2 or later, the request's time-out
// for the whole transfer, its size cap on the body, no compression (a small answer stays small),
// and no proxy for addresses on this machine.
#include "platform/services/http_client.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sw {

struct CurlHttpOptions {
  /// PEM file of the certificate authorities to trust instead of the system's (a test authority,
  /// a company's own); empty: the system's.
  std::filesystem::path trustedCertificates;
  std::string userAgent = "Spoolwright/1";
};

class CurlHttpClient : public IHttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  /// Ends every transfer still running (as Cancelled) and waits for the worker.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::unique_ptr<HttpTransfer> Start(HttpRequest request) override;
  /// True once a transfer has been asked for: only then do libcurl and the worker start.
  bool WorkerStarted() const;

  struct Shared;
  struct Job;

 private:
  bool StartWorker();
  void Run();
  CurlHttpOptions options_;
  std::shared_ptr<Shared> shared_;
  std::once_flag started_;
  std::thread worker_;
};

}  // namespace sw
