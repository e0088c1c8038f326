/*
 * Makes a uniquely named directory under the system temporary path and deletes its whole tree when
 * the owning object goes out of scope.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sw::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spoolwright-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real name only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return _path / child; }

 private:
  std::filesystem::path _path;
};

}  // namespace sw::test
