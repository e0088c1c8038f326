// Any bytes as a harness script file: the parser and the step check may refuse them, never crash
// or hang on them.
#include "boot/script_runner.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json steps;
  const sw::ScriptResult result = sw::ScriptRunner::Parse({reinterpret_cast<const char*>(data), size}, steps);
  if (result.ok != steps.is_array() || (!result.ok && result.error.empty())) std::abort();
  // The command line checks every step before a run: numbers of any size and any shape of step.
  if (result.ok) (void)sw::ScriptRunner::Check(steps, 1.0f / 60.0f);
  return 0;
}
