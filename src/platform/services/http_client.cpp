/*
 * Checks https addresses, takes the host out of them, puts a response into words for the log, and
 * supplies transfers that are over before they start. IsHttpsAddress relies on HttpsHost, which
 * relies on Authority; an empty result at any of these steps means the address is refused.
 */
#include "platform/services/http_client.h"

#include <algorithm>
#include <cctype>

namespace sw {

namespace {

// Done from the start, so a caller that polls a transfer gets this response at its first look and
// needs no separate path for it.
class Finished : public HttpTransfer {
 public:
  explicit Finished(HttpResponse r) : response_(std::move(r)) {}
  bool Done() const override { return true; }
  const HttpResponse& Response() const override { return response_; }

 private:
  HttpResponse response_;
};

constexpr std::string_view HTTPS = "https://";

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// The authority part: up to the first '/', '?' or '#'.
std::string_view Authority(std::string_view url) {
  // Another scheme gives an empty authority, which HttpsHost passes on as an empty host.
  if (!StartsWithNoCase(url, HTTPS)) return {};
  std::string_view rest = url.substr(HTTPS.size());
  return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace

std::string_view HttpErrorName(HttpError e) {
  switch (e) {
    case HttpError::None: return "None";
    case HttpError::BadAddress: return "BadAddress";
    case HttpError::Connection: return "Connection";
    case HttpError::Tls: return "Tls";
    case HttpError::Timeout: return "Timeout";
    case HttpError::TooLarge: return "TooLarge";
    case HttpError::Redirect: return "Redirect";
    case HttpError::Status: return "Status";
    case HttpError::Cancelled: return "Cancelled";
    case HttpError::Other: return "Other";
  }
  // Reached only by a value that is none of the enumerators above.
  return "Other";
}

std::string HttpResponse::Describe() const {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of string additions.
  std::string out(HttpErrorName(error));
  // The status is shown where it tells something: "Status 503", or "None 200" for a success, but
  // just "Timeout" for a timeout.
  if (error == HttpError::Status || (error == HttpError::None && status != 0)) {
    out.append(" ");
    out.append(std::to_string(status));
  }
  if (!message.empty()) {
    out.append(": ");
    out.append(message);
  }
  return out;
}

std::unique_ptr<HttpTransfer> FinishedTransfer(HttpResponse response) {
  return std::make_unique<Finished>(std::move(response));
}

std::unique_ptr<HttpTransfer> NullHttpClient::Start(HttpRequest) {
  return FinishedTransfer({HttpError::BadAddress, 0, {}, "no network client is installed"});
}

bool IsHttpsAddress(std::string_view url) {
  if (url.size() > 2048) return false;
  // Refuses spaces and control characters. The cast matters: where char is signed, bytes above
  // 0x7f would be negative and be refused too.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return !HttpsHost(url).empty();
}

std::string HttpsHost(std::string_view url) {
  std::string_view authority = Authority(url);
  // Credentials in the address would be sent to whoever answers: not a form the game uses.
  if (authority.find('@') != std::string_view::npos) return {};
  std::string_view host;
  // An IPv6 host contains colons itself, so it is cut at the bracket and not at the first colon:
  // "[::1]:8080" gives "::1".
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    // Only a port may follow the bracket; its digits are not checked here.
    if (!after.empty() && after.front() != ':') return {};
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  std::string out(host);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Expects the form HttpsHost returns, in lower case and without brackets, as the names are
// compared exactly.
bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.a.b.c with plain decimal parts of at most 255.
  if (host.substr(0, 4) != "127.") return false;
  int parts = 1, digits = 0, value = 0;
  for (char c : host.substr(4)) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = value = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      ++digits;
      value = value * 10 + (c - '0');
      if (value > 255) return false;
    } else {
      return false;
    }
  }
  // The three parts after "127.".
  return parts == 3 && digits > 0;
}

}  // namespace sw
