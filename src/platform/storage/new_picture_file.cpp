#include "platform/storage/new_picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace sw {

namespace {

// Enough for a picture a day of every level for years; past it something is wrong with the folder.
constexpr int MAX_ATTEMPTS = 10000;
constexpr std::size_t MAX_STEM = 64;

bool FlushToDisk(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // a folder that cannot be synced is no failure
  ::close(fd);
  return ok;
}

std::string Why(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

bool IsPictureStem(std::string_view stem) {
  if (stem.empty() || stem.size() > MAX_STEM) return false;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    const char c = stem[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && (i == 0 || (c != '_' && c != '-'))) return false;
  }
  return true;
}

std::string PictureFileName(std::string_view stem, int attempt) {
  std::string name(stem);
  if (attempt > 1) {
    name += '_';
    name += std::to_string(attempt);
  }
  return name + ".png";
}

NewPictureFile WriteNewPicture(const std::filesystem::path& folder, std::string_view stem, const Image& picture) {
  NewPictureFile result;
  if (!IsPictureStem(stem)) return result.error = "not a picture name: " + std::string(stem), result;
  if (picture.Empty()) return result.error = "an empty picture", result;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    return result.error = "cannot make the folder " + folder.string() + (ec ? ": " + ec.message() : ""), result;

  std::string hidden(".");
  hidden += stem;
  hidden += "-XXXXXX";
  const std::string pattern = (folder / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return result.error = Why("cannot make a file in", folder, errno), result;
  // A temporary file is the owner's alone; the picture is the player's like any they save, so it
  // takes the permissions their other new files get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  const std::filesystem::path temp(name.data());
  auto fail = [&](std::string why) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    result.error = std::move(why);
    return result;
  };
  if (!picture.WritePng(temp.string())) return fail("cannot write " + temp.string());
  if (!FlushToDisk(temp, O_RDONLY)) return fail(Why("cannot flush", temp, errno));

  for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
    const std::filesystem::path target = folder / PictureFileName(stem, attempt);
    if (::link(temp.c_str(), target.c_str()) == 0) {
      std::filesystem::remove(temp, ec);
      FlushToDisk(folder, O_RDONLY | O_DIRECTORY);
      result.ok = true;
      result.path = target;
      return result;
    }
    if (errno == EEXIST) continue;
    // A folder on a disk without hard links (a memory card's): the name is checked, then taken by
    // a rename. Only another program writing the same name in between could lose to this.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
      if (std::filesystem::exists(target, ec) || ec) continue;
      std::filesystem::rename(temp, target, ec);
      if (ec) return fail("cannot name " + target.string() + ": " + ec.message());
      result.ok = true;
      result.path = target;
      return result;
    }
    return fail(Why("cannot name", target, errno));
  }
  return fail("no free name for " + std::string(stem) + " in " + folder.string());
}

}  // namespace sw
