/*
 * Finds the pictures folder from the desktop's settings file and shortens paths for display.
 * UserPicturesDir hands the file's text to PicturesDirFromUserDirs, which takes it line by line
 * through Trim and Unquote and keeps the last usable setting; without one the default under home
 * is used. The overloads that take no home read it from the environment, where an unset variable
 * counts as empty. Paths are handled as text, so links are not resolved and the folder returned
 * may not exist.
 */
#include "platform/storage/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sw {

namespace {

constexpr std::string_view KEY = "XDG_PICTURES_DIR";
constexpr std::string_view HOME_PREFIX = "$HOME";

// A carriage return is cut at the end only, for lines that end in CR LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

/// The value of one `KEY="..."` line, with the shell's escapes inside double quotes undone; none
/// when it is not one double-quoted word.
std::optional<std::string> Unquote(std::string_view value) {
  if (value.size() < 2 || value.front() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') {
      // Only blanks or a comment may follow the closing quote: "/a" # b gives /a, while "/a"b
      // gives none.
      if (!Trim(value.substr(i + 1)).empty() && Trim(value.substr(i + 1)).front() != '#') return std::nullopt;
      return out;
    }
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[i + 1];
      if (next == '"' || next == '\\' || next == '$' || next == '`') {
        out += next;
        ++i;
        continue;
      }
    }
    // A backslash before any other character is kept, as in the shell: a\b stays a\b.
    out += c;
  }
  return std::nullopt;  // never closed
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view text, const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  std::size_t start = 0;
  // After the last line start becomes text.size() + 1, which ends the loop; a last line without a
  // newline is still read.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.substr(0, KEY.size()) != KEY) continue;
    std::string_view rest = Trim(line.substr(KEY.size()));
    if (rest.empty() || rest.front() != '=') continue;
    const std::optional<std::string> value = Unquote(Trim(rest.substr(1)));
    // A line the tools would not take leaves the earlier setting as it was.
    if (!value) continue;
    const std::string_view v = *value;
    // The slash is part of the test, so "$HOMES/a" is not taken for the home folder.
    if (v == HOME_PREFIX || (v.substr(0, HOME_PREFIX.size() + 1) == "$HOME/")) {
      if (home.empty()) continue;
      // Leading slashes go, because joining an absolute path would replace home: "$HOME//Art" must
      // give home/Art.
      std::string_view below = v.substr(HOME_PREFIX.size());
      while (!below.empty() && below.front() == '/') below.remove_prefix(1);
      found = below.empty() ? home : home / std::filesystem::path(below);
    } else if (!v.empty() && v.front() == '/') {
      found = std::filesystem::path(v);
    }
  }
  if (found) *found = found->lexically_normal();
  return found;
}

std::filesystem::path UserPicturesDir(const std::string& home, const std::string& configHome) {
  const std::filesystem::path homeDir(home);
  if (home.empty() || !homeDir.is_absolute()) return {};
  // A relative configuration folder is ignored, as the base directories are meant to be absolute.
  const std::filesystem::path configDir = !configHome.empty() && std::filesystem::path(configHome).is_absolute()
                                              ? std::filesystem::path(configHome)
                                              : homeDir / ".config";
  std::ifstream in(configDir / "user-dirs.dirs", std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (std::optional<std::filesystem::path> dir = PicturesDirFromUserDirs(text.str(), homeDir)) return *dir;
  }
  return (homeDir / "Pictures").lexically_normal();
}

std::filesystem::path UserPicturesDir() { return UserPicturesDir(Env("HOME"), Env("XDG_CONFIG_HOME")); }

std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& home) {
  if (!home.empty() && home.is_absolute()) {
    const std::filesystem::path rel = path.lexically_normal().lexically_relative(home.lexically_normal());
    // Outside home the first element is "..", and home itself gives "."; both are shown in full.
    // With home /home/u, /home/u/Art/a.png becomes ~/Art/a.png and /home/v/a.png stays.
    if (!rel.empty() && *rel.begin() != ".." && rel != ".") {
      std::string shown("~/");
      shown += rel.string();
      return shown;
    }
  }
  return path.lexically_normal().string();
}

std::string ShownPath(const std::filesystem::path& path) { return ShownPath(path, std::filesystem::path(Env("HOME"))); }

}  // namespace sw
