#pragma once
// The folder order of src/ (docs/LAYERS.md) as a check over the includes of the source files.
#include <map>
#include <string>
#include <vector>

namespace sw::test {

/// Every breach of the order in the given files (path relative to src/ -> file text), one line each.
std::vector<std::string> FindLayeringBreaches(const std::map<std::string, std::string>& files);

/// The files of a source tree, keyed by their path relative to it.
std::map<std::string, std::string> ReadSourceTree(const std::string& root);

}  // namespace sw::test
