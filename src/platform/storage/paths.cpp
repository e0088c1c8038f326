/*
 * Works out the data folder from the environment and finds resources by name in an ordered list of
 * folders. The data folder is made only when DataDir is called, tracked by a flag that SetDataDir
 * clears. ReadResource passes the name through ResourcePath, and so through IsPlainName, before it
 * touches the disk, then reads from the first folder that has the file. Call SetResourcesDir
 * before AddResourcesDir, or the added folders are lost.
 */
#include "platform/storage/paths.h"

#include "platform/core/log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sw {

namespace {
// Names may come from outside: keep control characters out of the log line.
std::string Printable(std::string_view name) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : name) {
    // The backslash is escaped too, so a \x in the result is always an escape made here: a newline
    // shows as \x0a, a backslash as \x5c.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}
}  // namespace

Paths::Paths() : _dataDir(DefaultDataDir()), _resourcesDir("assets") {}

std::filesystem::path Paths::DefaultDataDir() {
  namespace fs = std::filesystem;
  const fs::path folder{std::string(APP_FOLDER)};
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / folder;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / folder;
  return fs::path(std::string(APP_FOLDER) + "-data");
}

void Paths::SetDataDir(std::filesystem::path dir) {
  _dataDir = std::move(dir);
  _dataDirReady = false;
}

const std::filesystem::path& Paths::DataDir() {
  if (!_dataDirReady) {
    // Set before the attempt, so a failure is neither retried nor logged again until SetDataDir.
    _dataDirReady = true;
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) Log::Error("Cannot create data directory {}: {}", _dataDir.string(), ec.message());
  }
  return _dataDir;
}

void Paths::SetResourcesDir(std::filesystem::path dir) {
  _resourcesDir = std::move(dir);
  _moreResourceDirs.clear();
}

void Paths::AddResourcesDir(std::filesystem::path dir) { _moreResourceDirs.push_back(std::move(dir)); }

bool Paths::IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  // Two dots in a row are refused anywhere, so "a..b" fails while "a.b" passes.
  return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> Paths::ResourcePath(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  // Appended as text, so dots in the name stay: "a.b" becomes "a.b.bytes".
  return _resourcesDir / (std::string(name) + std::string(RESOURCE_EXTENSION));
}

std::optional<std::vector<std::uint8_t>> Paths::ReadResource(std::string_view name) const {
  auto first = ResourcePath(name);
  if (!first) {
    Log::Error("Refusing resource name \"{}\": not a plain file name", Printable(name));
    return std::nullopt;
  }
  const std::string file = first->filename().string();
  std::error_code ec;
  std::optional<std::filesystem::path> path;
  if (std::filesystem::exists(*first, ec)) path = first;
  for (std::size_t i = 0; !path && i < _moreResourceDirs.size(); ++i)
    if (std::filesystem::exists(_moreResourceDirs[i] / file, ec)) path = _moreResourceDirs[i] / file;
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  // A directory may open as a stream without error, so it is ruled out separately.
  if (!in || std::filesystem::is_directory(*path, ec)) {
    Log::Error("Cannot read resource {}", path->string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error("Cannot read resource {}", path->string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace sw
