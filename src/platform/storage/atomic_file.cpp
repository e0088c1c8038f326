#include "platform/storage/atomic_file.h"

#include "platform/storage/record_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace sw {

namespace {

[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& file, int error) {
  throw RecordError(std::string(what) + " " + file.string() + ": " + std::strerror(error));
}

// Owns the temporary file until it has been renamed into place.
struct TempFile {
  std::filesystem::path path;
  int fd = -1;
  bool committed = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!committed) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  }
};

// Makes the rename itself durable. Best effort: some file systems refuse fsync on a directory,
// and the data is already safe either way.
void SyncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  TempFile temp;
  temp.path = file;
  temp.path += std::string(TEMP_SUFFIX);
  temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (temp.fd < 0) Fail("Cannot create", temp.path, errno);

  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(temp.fd, next, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", temp.path, errno);
    }
    next += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(temp.fd) != 0) Fail("Cannot flush", temp.path, errno);
  int closed = ::close(temp.fd);
  temp.fd = -1;
  if (closed != 0) Fail("Cannot close", temp.path, errno);

  if (::rename(temp.path.c_str(), file.c_str()) != 0) Fail("Cannot replace", file, errno);
  temp.committed = true;
  SyncDirectory(file.parent_path());
}

}  // namespace sw
