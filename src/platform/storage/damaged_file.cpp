/*
 * Picks an unused name beside a file and renames or copies the file to it. MoveAside and CopyAside
 * both get the name from AsideName and hand a file system error back as text in why.
 */
#include "platform/storage/damaged_file.h"

#include <chrono>
#include <ctime>

namespace sw::DamagedFile {

namespace {
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}
}  // namespace

std::filesystem::path AsideName(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path aside = base;
  std::error_code ec;
  // The first name has no number, so the second try ends in "-2". symlink_status does not follow
  // links, so a link whose target is gone still counts as taken.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why) {
  const std::filesystem::path aside = AsideName(file);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  return aside;
}

std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string& why) {
  const std::filesystem::path aside = AsideName(file);
  std::error_code ec;
  // With no copy options an existing target is an error and is not overwritten.
  std::filesystem::copy_file(file, aside, std::filesystem::copy_options::none, ec);
  if (ec) {
    why = ec.message();
    // A partial copy is no use to anyone; a name taken meanwhile is someone else's file.
    std::error_code ignored;
    if (ec != std::errc::file_exists) std::filesystem::remove(aside, ignored);
    return std::nullopt;
  }
  return aside;
}

}  // namespace sw::DamagedFile
