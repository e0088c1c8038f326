/*
 * Checks the include lines of a set of source files against a ranked table of folders and reports
 * each breach as a line of text. The files come as a map from path to text, read from disk by
 * ReadSourceTree or written by hand in a test. One pass goes through the files line by line,
 * reports single bad includes and collects two graphs, one of folders and one of headers. The
 * graphs are searched for cycles only after that pass, when all their edges are known.
 */
#include "repo/layering.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace sw::test {
namespace {

// Lowest first. A folder may include its own headers and those of lower folders; the engine's
// areas share one rank and may include one another as long as they form no cycle.
const std::vector<std::vector<std::string>> ORDER = {
    {"platform/core"},
    {"platform/anim", "platform/components", "platform/physics", "platform/render", "platform/services",
     "platform/storage", "platform/text", "platform/ui"},
    {"platform/backends"},
    {"model"},
    {"gui"},
    {"services"},
    {"core"},
    {"coil"},
    {"scoring"},
    {"stages"},
    {"ui"},
    {"meta"},
    {"analytics"},
    {"content"},
    {"boot"},
    {"app"},
};

// Only the composition root, the harness and the backends themselves pick a backend or speak a
// library's own types.
const std::set<std::string> MAY_USE_BACKENDS = {"platform/backends", "boot", "app"};

// Both include patterns are anchored at the start of the line, so an include commented out with
// slashes is not matched.
const std::regex QUOTED(R"re(^\s*#\s*include\s*"([^"]+)")re");
const std::regex ANGLED(R"re(^\s*#\s*include\s*<([^>]+)>)re");
const std::regex LIBRARY(
    R"re(^(SDL2?/|SDL[._]|GLES\d*/|EGL/|GL/|KHR/|bullet/|btBullet|Bullet[A-Za-z]*/|LinearMath/|sqlite3|curl/|nlohmann/))re");

// Engine paths keep two levels and others one: "platform/ui/button.cpp" gives "platform/ui",
// "model/saves/saves.h" gives "model". A file with no folder gives an empty name, which has no
// rank and is therefore reported.
std::string FolderOf(const std::string& path) {
  auto slash = path.find('/');
  std::string top = path.substr(0, slash);
  if (top != "platform" || slash == std::string::npos) return slash == std::string::npos ? "" : top;
  auto second = path.find('/', slash + 1);
  if (second == std::string::npos) return "platform/core";  // a file directly in platform/
  return path.substr(0, second);
}

// The rank is the row in ORDER, so inserting a row shifts the ranks below it. Rank 1, the engine
// areas, is also written as a number in FindLayeringBreaches and must stay in step. An unknown
// folder gives -1.
int RankOf(const std::string& folder) {
  for (std::size_t i = 0; i < ORDER.size(); ++i)
    if (std::find(ORDER[i].begin(), ORDER[i].end(), folder) != ORDER[i].end()) return static_cast<int>(i);
  return -1;
}

// The size test also keeps the subtraction from wrapping around on very short paths.
bool IsHeader(const std::string& path) { return path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0; }

using Graph = std::map<std::string, std::set<std::string>>;

// One cycle per strongly tangled start, written "a -> b -> a".
void FindCycles(const Graph& graph, const std::string& what, std::vector<std::string>& out) {
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    state[n] = 1;
    path.push_back(n);
    auto it = graph.find(n);
    if (it != graph.end()) {
      for (const std::string& m : it->second) {
        // A neighbour still on the current path closes a cycle. A finished one is passed over, so
        // each node is entered once.
        if (state[m] == 1) {
          std::string cycle = what + " cycle: ";
          // The cycle starts where m stands on the path, which drops nodes that merely lead to it:
          // with path x, a, b and an edge from b to a, the text is "a -> b -> a".
          auto from = std::find(path.begin(), path.end(), m);
          for (auto p = from; p != path.end(); ++p) cycle += *p + " -> ";
          out.push_back(cycle + m);
        } else if (state[m] == 0) {
          visit(m);
        }
      }
    }
    path.pop_back();
    state[n] = 2;
  };
  for (const auto& [n, _] : graph)
    if (state[n] == 0) visit(n);
}

}  // namespace

std::vector<std::string> FindLayeringBreaches(const std::map<std::string, std::string>& files) {
  std::vector<std::string> out;
  Graph folders, headers;
  for (const auto& [path, text] : files) {
    const std::string from = FolderOf(path);
    const int fromRank = RankOf(from);
    // Without a rank there is nothing to compare, so the file gets one line and its includes are
    // not looked at.
    if (fromRank < 0) {
      out.push_back(path + ": folder '" + from + "' has no place in the order");
      continue;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      const std::string where = path + ":" + std::to_string(number) + ": ";
      std::smatch m;
      if (std::regex_search(line, m, ANGLED)) {
        const std::string lib = m[1];
        // An engine area's .cpp files and its detail/ headers are its implementation, not its interface.
        const bool engineImplementation =
            from.rfind("platform/", 0) == 0 && (!IsHeader(path) || path.find("/detail/") != std::string::npos);
        // A library header is accepted in platform/storage/record.cpp but not in
        // platform/storage/record.h, whose includers would get the library too.
        if (std::regex_search(lib, LIBRARY) && !MAY_USE_BACKENDS.count(from) && !engineImplementation)
          out.push_back(where + "<" + lib + "> is a library's own header; only the backends, boot and app use it" +
                        (from.rfind("platform/", 0) == 0 ? " (an engine interface must not expose it)" : ""));
        // Angled includes never become graph edges.
        continue;
      }
      if (!std::regex_search(line, m, QUOTED)) continue;
      const std::string target = m[1];
      if (!files.count(target)) continue;  // a test helper or a generated file: not part of src/
      const std::string to = FolderOf(target);
      // A target in an unplaced folder has rank -1 and passes the rank test below; it is reported
      // when its own file's turn comes.
      const int toRank = RankOf(to);
      // The first matching branch wins, so an include yields at most one line here. An engine area
      // that includes a backend also points upward, but is reported as using a backend header.
      if (target.find("/detail/") != std::string::npos && from.rfind("platform/", 0) != 0 &&
          !MAY_USE_BACKENDS.count(from)) {
        out.push_back(where + "includes " + target + ", an engine area's implementation");
      } else if (to == "platform/backends" && !MAY_USE_BACKENDS.count(from)) {
        out.push_back(where + "includes the backend header " + target + "; only boot and app pick backends");
      } else if (toRank > fromRank || (toRank == fromRank && to != from && fromRank != 1)) {
        out.push_back(where + from + " includes " + target + " of the higher folder " + to);
      }
      // Edges are added for includes already reported as well, so a breach can also appear in a
      // cycle. A folder's includes of itself are left out, or they would count as cycles.
      if (to != from) folders[from].insert(to);
      if (IsHeader(path) && IsHeader(target)) headers[path].insert(target);
    }
  }
  // Engine areas may include one another freely by rank, so this search is what catches them
  // depending on each other in a circle.
  FindCycles(folders, "folder", out);
  FindCycles(headers, "header", out);
  return out;
}

// A root that does not exist makes the directory iterator throw, so a wrong path does not pass for
// an empty tree.
std::map<std::string, std::string> ReadSourceTree(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The generic form uses forward slashes on every platform, as FolderOf and the lookup of
    // include targets need.
    files[fs::relative(entry.path(), root).generic_string()] = text.str();
  }
  return files;
}

}  // namespace sw::test
