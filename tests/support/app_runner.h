#pragma once
// Runs the real game binary as a person would from a shell, in a folder of the test's choosing.
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sw::test {

struct AppRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q.append("'\\''");
    else
      q.push_back(c);
  }
  q.push_back('\'');
  return q;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The built game binary, or empty where this build has none (a filtered build).
inline std::string AppPath() {
#ifdef SPOOLWRIGHT_APP
  return SPOOLWRIGHT_APP;
#else
  return {};
#endif
}

/// Runs the game in `cwd` with `args`; `env` is a list of NAME=VALUE set for the run (a leading
/// "-NAME" unsets NAME). Data never goes to the user's own folder: XDG_DATA_HOME points into cwd.
inline AppRun RunApp(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                     const std::vector<std::string>& env = {}) {
  // Built with a stream: GCC 12 warns falsely (-Wrestrict) on chains of string additions.
  std::ostringstream command;
  command << "cd " << ShellQuote(cwd.string()) << " && env";
  // env takes its unsets before its assignments.
  for (const std::string& e : env)
    if (e.rfind('-', 0) == 0) command << " -u " << ShellQuote(e.substr(1));
  command << " XDG_DATA_HOME=" << ShellQuote((cwd / "xdg").string());
  for (const std::string& e : env)
    if (e.rfind('-', 0) != 0) command << ' ' << ShellQuote(e);
  command << ' ' << ShellQuote(AppPath());
  for (const std::string& a : args) command << ' ' << ShellQuote(a);
  const std::filesystem::path out = cwd / ".run-out", err = cwd / ".run-err";
  command << " >" << ShellQuote(out.string()) << " 2>" << ShellQuote(err.string()) << " </dev/null";
  const int status = std::system(command.str().c_str());
  AppRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadText(out);
  run.err = ReadText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

/// Every entry in `dir` but the runner's own scratch files, by name.
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#define SKIP_WITHOUT_APP()                                                              \
  do {                                                                                  \
    if (::sw::test::AppPath().empty()) GTEST_SKIP() << "this build has no game binary"; \
  } while (0)

}  // namespace sw::test
