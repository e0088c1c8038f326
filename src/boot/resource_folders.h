#pragma once
// Where this run reads the files that ship with the game: the tuning, fonts and legal texts, and
// what the build made from the level sources.
#include <filesystem>
#include <string>

namespace sw {

struct ResourceFolders {
  std::filesystem::path resources;
  std::filesystem::path generated;
  /// "environment" (SPOOLWRIGHT_ASSETS), "installed" (beside the binary) or "build" (the tree it was built from).
  std::string origin;
};

/// The folder an installed game keeps its resources in, relative to the folder of its binary
/// ("../share/spoolwright" for the usual layout).
std::filesystem::path InstalledResourcesRelative();

/// SPOOLWRIGHT_ASSETS (and SPOOLWRIGHT_GENERATED_ASSETS) when set; else the installed layout beside
/// `executable` when it holds the tuning; else the source and build folders the binary was built
/// from, so a binary in its build tree (and every test) reads the tree it was built from.
ResourceFolders FindResourceFolders(const std::filesystem::path& executable);

/// FindResourceFolders for this process's own binary. Looked up anew at each call: the tests point
/// the environment elsewhere between sessions.
ResourceFolders ResourceFoldersOfThisRun();

}  // namespace sw
