#pragma once
// Authored settings files: assets/data/<name>.json, an object of named sections, each an object of
// text, number or true/false values. They ship with the game and are read at start, never written.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

class SettingsFile {
 public:
  /// The folder the files are read from; the composition root points it at the resources' data
  /// folder. Default: "assets/data" under the working directory.
  static void SetDirectory(std::filesystem::path dir);
  static const std::filesystem::path& Directory();

  /// Directory()/<name>.json. None when the name is not a plain file name, the file is missing,
  /// or it is not an object of objects; each with an error line naming the file.
  static std::optional<SettingsFile> Load(std::string_view name);
  /// The same from text (tests, tools); `label` names it in error lines.
  static std::optional<SettingsFile> Parse(std::string_view text, std::string_view label);

  bool HasSection(std::string_view section) const;
  std::vector<std::string> Sections() const;
  /// None when the section or key is missing or the value is of another kind.
  std::optional<std::string> Text(std::string_view section, std::string_view key) const;
  std::optional<double> Number(std::string_view section, std::string_view key) const;
  std::optional<bool> Flag(std::string_view section, std::string_view key) const;

 private:
  using Value = std::variant<std::string, double, bool>;
  using Section = std::map<std::string, Value, std::less<>>;
  const Value* Find(std::string_view section, std::string_view key) const;
  std::map<std::string, Section, std::less<>> sections_;
};

}  // namespace sw
