/*
 * Turns JSON text into typed values kept by section and key, and answers lookups on them. Load
 * checks the name, reads the file under the shared directory and hands the text to Parse, which
 * returns a filled object or nothing. Lookups then go through Find, and a value comes back only
 * when its stored kind is the one asked for. The directory is shared by the whole process, so
 * SetDirectory has to run before any Load that depends on it.
 */
#include "platform/storage/settings_file.h"

#include "platform/core/log.h"
#include "platform/storage/paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace sw {

namespace {
// Built on first use, so the folder is ready even if another static initialiser asks for it.
std::filesystem::path& DirectorySlot() {
  static std::filesystem::path dir = std::filesystem::path("assets") / "data";
  return dir;
}
}  // namespace

void SettingsFile::SetDirectory(std::filesystem::path dir) { DirectorySlot() = std::move(dir); }

const std::filesystem::path& SettingsFile::Directory() { return DirectorySlot(); }

std::optional<SettingsFile> SettingsFile::Load(std::string_view name) {
  if (!Paths::IsPlainName(name)) {
    Log::Error("Settings: refusing file name \"{}\": not a plain file name", std::string(name).substr(0, 64));
    return std::nullopt;
  }
  const std::filesystem::path file = Directory() / (std::string(name) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Settings: cannot read {}", file.string());
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, file.string());
}

std::optional<SettingsFile> SettingsFile::Parse(std::string_view text, std::string_view label) {
  // The last argument turns parse exceptions off: malformed or empty text gives a discarded value,
  // caught just below.
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Settings: {} is not a JSON object", label);
    return std::nullopt;
  }
  SettingsFile out;
  for (auto& [sectionName, section] : doc.items()) {
    if (!section.is_object()) {
      Log::Error("Settings: {}: section \"{}\" is not an object", label, sectionName);
      // One bad section drops the whole file, while a bad value further down costs only itself.
      return std::nullopt;
    }
    // Creates the entry before looking at its keys, so HasSection also finds an empty section.
    Section& values = out.sections_[sectionName];
    for (auto& [key, value] : section.items()) {
      if (value.is_string())
        values[key] = value.get<std::string>();
      else if (value.is_boolean())
        values[key] = value.get<bool>();
      else if (value.is_number())
        values[key] = value.get<double>();
      else
        // Lists and nested objects are not settings values; skip them loudly rather than guess.
        Log::Error("Settings: {}: \"{}.{}\" is neither text, number nor true/false", label, sectionName, key);
    }
  }
  return out;
}

bool SettingsFile::HasSection(std::string_view section) const { return sections_.find(section) != sections_.end(); }

std::vector<std::string> SettingsFile::Sections() const {
  std::vector<std::string> names;
  for (auto& [name, _] : sections_) names.push_back(name);
  return names;
}

const SettingsFile::Value* SettingsFile::Find(std::string_view section, std::string_view key) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return nullptr;
  auto v = s->second.find(key);
  return v == s->second.end() ? nullptr : &v->second;
}

// Kinds are not converted: the number 5 is not text here, and the text "5" is no Number.
std::optional<std::string> SettingsFile::Text(std::string_view section, std::string_view key) const {
  const Value* v = Find(section, key);
  if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::get<std::string>(*v);
}

std::optional<double> SettingsFile::Number(std::string_view section, std::string_view key) const {
  const Value* v = Find(section, key);
  if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
  return std::get<double>(*v);
}

std::optional<bool> SettingsFile::Flag(std::string_view section, std::string_view key) const {
  const Value* v = Find(section, key);
  if (!v || !std::holds_alternative<bool>(*v)) return std::nullopt;
  return std::get<bool>(*v);
}

}  // namespace sw
