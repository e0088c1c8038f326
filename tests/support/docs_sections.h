#pragma once
// Reading the scripting guide's examples from the tests, so the guide cannot drift from the game.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sw::test {

/// The fenced blocks of one section of docs/SCRIPTING.md, in order: scripts are ```json, the parts
/// of a report they show are ```text (every ```json block of the guide is run as an example).
inline std::vector<std::string> BlocksOfSection(const std::string& heading) {
  std::ifstream in(SPOOLWRIGHT_SOURCE_DIR "/docs/SCRIPTING.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::size_t at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  const std::size_t end = text.find("\n## ", at + heading.size() + 1);
  std::vector<std::string> blocks;
  while ((at = text.find("```", at)) != std::string::npos && at < end) {
    const std::size_t body = text.find('\n', at) + 1, close = text.find("```", body);
    blocks.push_back(text.substr(body, close - body));
    at = close + 3;
  }
  return blocks;
}

}  // namespace sw::test
