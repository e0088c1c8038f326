#pragma once
// Where files that can no longer be used go: next to the original under a new name, never
// deleted, so that the bytes are still there for whoever wants to look at them or recover them.
#include <filesystem>
#include <optional>
#include <string>

namespace sw::DamagedFile {

/// "<file>.damaged-<UTC yyyymmdd-hhmmss>", with "-2", "-3", ... added when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file);
/// Renames file to AsideName(file): the new path, or none with why.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why);
/// Copies file to AsideName(file), for a file that stays in use: the copy's path, or none with why.
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string& why);

}  // namespace sw::DamagedFile
