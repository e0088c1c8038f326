/*
 * Accepts or refuses addresses by length, characters and scheme, and percent-encodes paths into
 * file addresses. The logging opener records an address only once it has passed that check.
 */
#include "platform/services/url_opener.h"

#include "platform/core/log.h"

namespace sw {

bool IsOpenableUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  for (std::string_view scheme : {"https://", "file:///"})
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  return false;
}

std::string FileUrl(const std::filesystem::path& absolutePath) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out = "file://";
  // Taken as unsigned, a byte above 0x7f still gives indices 0 to 15 into HEX; a space, 0x20,
  // becomes "%20".
  for (unsigned char c : absolutePath.generic_string()) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

bool LoggingUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("Open URL: refused \"{}\"", url.substr(0, 120));
    return false;
  }
  Log::Info("Open URL: {}", url);
  opened_.push_back(url);
  return true;
}

}  // namespace sw
