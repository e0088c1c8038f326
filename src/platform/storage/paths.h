#pragma once
// Where the game keeps its files: the persistent data directory (save files, preferences) and the
// read-only resources directory that ships with the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace sw {

class Paths {
 public:
  static constexpr std::string_view APP_FOLDER = "spoolwright";
  static constexpr std::string_view RESOURCE_EXTENSION = ".bytes";

  /// Data directory from the environment; resources directory "assets" under the working directory
  /// until SetResourcesDir says otherwise.
  Paths();

  /// $XDG_DATA_HOME/spoolwright, else $HOME/.local/share/spoolwright (a relative XDG_DATA_HOME is
  /// ignored, as the XDG rules ask), else a "spoolwright-data" folder under the working directory.
  static std::filesystem::path DefaultDataDir();

  void SetDataDir(std::filesystem::path dir);
  /// Created on first call (and again after SetDataDir); a failure is logged once and the path is
  /// still returned, so the file operation that follows reports its own error.
  const std::filesystem::path& DataDir();

  /// The folder resources are written to by the authoring tools, and searched first. Forgets the
  /// folders added with AddResourcesDir.
  void SetResourcesDir(std::filesystem::path dir);
  const std::filesystem::path& ResourcesDir() const { return _resourcesDir; }
  /// A further folder searched for resources after the ones before it: resources the build
  /// generates live apart from those kept in the source tree.
  void AddResourcesDir(std::filesystem::path dir);

  /// ResourcesDir()/name.bytes, or none when name is not a plain file name.
  std::optional<std::filesystem::path> ResourcePath(std::string_view name) const;
  /// The whole resource from the first folder that has it, or none when no folder has it
  /// (silently) or it is unreadable (with an error line).
  std::optional<std::vector<std::uint8_t>> ReadResource(std::string_view name) const;

  /// A single relative file name: letters, digits, '_', '-' and '.', not starting with '.', so a
  /// name that comes from outside can never reach beyond the folder it is looked up in.
  static bool IsPlainName(std::string_view name);

 private:
  std::filesystem::path _dataDir;
  std::filesystem::path _resourcesDir;
  std::vector<std::filesystem::path> _moreResourceDirs;
  bool _dataDirReady = false;
};

}  // namespace sw
