#pragma once
// Opening an address with the system (the privacy policy in a browser).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  /// False when the address is refused (see IsOpenableUrl) or the system could not open it.
  virtual bool Open(const std::string& url) = 0;
};

/// https:// and file:// addresses without spaces or control characters: the only ones the game
/// hands to the system, so nothing it opens can start a program.
bool IsOpenableUrl(std::string_view url);

/// "file:///..." for an absolute path, with every byte outside letters, digits and "/-._~"
/// percent-encoded.
std::string FileUrl(const std::filesystem::path& absolutePath);

/// Opens nothing: writes a log line and remembers the address. The default, and what headless runs
/// and tests use, so a QA run never starts a browser.
class LoggingUrlOpener : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace sw
