#include "boot/resource_folders.h"

#include <cstdlib>
#include <system_error>

#ifndef SPOOLWRIGHT_INSTALLED_ASSETS_RELATIVE
#define SPOOLWRIGHT_INSTALLED_ASSETS_RELATIVE "../share/spoolwright"
#endif

namespace sw {

namespace fs = std::filesystem;

namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

fs::path InstalledResourcesRelative() { return SPOOLWRIGHT_INSTALLED_ASSETS_RELATIVE; }

ResourceFolders FindResourceFolders(const fs::path& executable) {
  const char* generated = NonEmptyEnv("SPOOLWRIGHT_GENERATED_ASSETS");
  if (const char* assets = NonEmptyEnv("SPOOLWRIGHT_ASSETS"))
    return {assets, generated ? fs::path(generated) : fs::path(SPOOLWRIGHT_GENERATED_ASSETS_DIR), "environment"};
  // The installed game keeps what the build made beside the rest: one folder holds it all. The
  // tuning is the first thing a run reads, so a folder without it is not an install of the game.
  if (!executable.empty()) {
    const fs::path installed = (executable.parent_path() / InstalledResourcesRelative()).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed / "data", ec))
      return {installed, generated ? fs::path(generated) : installed, "installed"};
  }
  return {SPOOLWRIGHT_ASSETS_DIR, generated ? fs::path(generated) : fs::path(SPOOLWRIGHT_GENERATED_ASSETS_DIR),
          "build"};
}

ResourceFolders ResourceFoldersOfThisRun() {
  std::error_code ec;
  // Linux names the running binary here whatever folder it was started from; elsewhere (the
  // browser) there is none and the build's folders, or the environment, say where to look.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self.clear();
  return FindResourceFolders(self);
}

}  // namespace sw
