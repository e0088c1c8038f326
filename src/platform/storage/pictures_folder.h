#pragma once
// Where the player keeps pictures, as the desktop's user folders say: the pictures entry of
// user-dirs.dirs in the configuration folder, else "Pictures" in the home folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

/// XDG_PICTURES_DIR as the text of a user-dirs.dirs file sets it: a quoted "$HOME/..." (under home)
/// or a quoted absolute path; the file's last setting counts, as when a shell reads it. None when the
/// file does not set it, or sets it to anything else (a relative path, an unquoted or unclosed value,
/// another variable): the folders' own tools ignore those too.
std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view text, const std::filesystem::path& home);

/// The user's pictures folder for this home and configuration folder ($XDG_CONFIG_HOME): the file
/// user-dirs.dirs there (in home/.config when configHome is empty or relative) if it names one, else
/// home/Pictures. Empty when home is empty or relative: then there is nowhere sensible to write.
std::filesystem::path UserPicturesDir(const std::string& home, const std::string& configHome);
/// The same from the environment ($HOME, $XDG_CONFIG_HOME).
std::filesystem::path UserPicturesDir();

/// The path as a player reads it: under home it starts with "~/".
std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& home);
/// The same with $HOME.
std::string ShownPath(const std::filesystem::path& path);

}  // namespace sw
