#pragma once
// Every persisted value by its key literal, in the holder's order: what the harness writes from
// "--pref KEY=VALUE" and what the report lists, from one table.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct PrefEntry {
  std::string_view key;
  nlohmann::json (*read)();
  /// False when the text is not a value of the key's type.
  bool (*write)(const std::string& text);
};

const std::vector<PrefEntry>& PrefTable();

}  // namespace sw
