#pragma once
// Text over HTTPS, without holding up the frame: a transfer starts at once and runs elsewhere; the
// main thread looks at Done() (from a frame task's Until, or once a frame) and then reads the
// response. Every request carries a time-out and a size cap, so a transfer always ends.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace sw {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  /// Response bodies above this are refused by default: nothing the game reads is larger.
  static constexpr std::size_t DEFAULT_MAX_BYTES = 256 * 1024;

  HttpMethod method = HttpMethod::Get;
  /// An https:// address; anything else is refused before a connection is made.
  std::string url;
  /// The body of a POST, and its media type.
  std::string body;
  std::string contentType;
  /// The whole transfer, from the name lookup to the last byte.
  std::chrono::milliseconds timeout{3000};
  std::size_t maxResponseBytes = DEFAULT_MAX_BYTES;
};

enum class HttpError {
  None,
  /// No client installed, or the address is not https:// with a host.
  BadAddress,
  /// The host could not be resolved or connected to, or the connection closed before an answer.
  Connection,
  /// The certificate chain or host name did not verify, or the handshake failed.
  Tls,
  Timeout,
  /// The body would have been larger than maxResponseBytes.
  TooLarge,
  /// A redirect went to something other than https://, or there were too many.
  Redirect,
  /// An answer arrived with a status outside 200..299.
  Status,
  /// The transfer was dropped before it ended (its handle went away, or the client shut down).
  Cancelled,
  /// Anything else the transport reports.
  Other,
};

std::string_view HttpErrorName(HttpError e);

struct HttpResponse {
  HttpError error = HttpError::None;
  /// The HTTP status of the final answer, 0 when none arrived.
  int status = 0;
  std::string body;
  /// The transport's own words, for the log line.
  std::string message;

  bool ok() const { return error == HttpError::None; }
  /// "Timeout: ..." or "Status: 503" and the like, for one log line.
  std::string Describe() const;
};

/// One transfer in flight. Dropping the handle cancels it; nothing is delivered anywhere.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  /// Safe to ask from the main thread at any time.
  virtual bool Done() const = 0;
  /// Only once Done() is true.
  virtual const HttpResponse& Response() const = 0;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual std::unique_ptr<HttpTransfer> Start(HttpRequest request) = 0;
};

/// A transfer that has already ended with the given response.
std::unique_ptr<HttpTransfer> FinishedTransfer(HttpResponse response);

/// The default when nothing is installed: every transfer ends at once, unsent.
class NullHttpClient : public IHttpClient {
 public:
  std::unique_ptr<HttpTransfer> Start(HttpRequest request) override;
};

/// Whether url is https://host[:port][/...] with a non-empty host; the only form any client sends.
bool IsHttpsAddress(std::string_view url);
/// The host of an https:// address (without brackets or port), empty when it is not one.
std::string HttpsHost(std::string_view url);
/// 127.0.0.0/8, ::1 or "localhost": an address on this machine.
bool IsLoopbackHost(std::string_view host);

}  // namespace sw
