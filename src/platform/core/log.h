#pragma once
// The game's diagnostics: plain lines, information or error, nothing else.
#include <spdlog/spdlog.h>

namespace sw::Log {
template <class... A>
void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
  spdlog::info(fmt, std::forward<A>(args)...);
}
template <class... A>
void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
  spdlog::error(fmt, std::forward<A>(args)...);
}
}  // namespace sw::Log
