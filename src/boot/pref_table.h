#pragma once
// Every persisted value by its key literal, in the holder's order (model/saves/persisted_values.h):
// what the harness writes from "--pref KEY=VALUE" and what the report lists.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct PrefEntry {
  std::string_view key;
  std::function<nlohmann::json()> read;
  /// Empty when the text is a valid value of the key; otherwise why not, with the valid values.
  /// Needs no store: a command line is checked whole before anything is opened or written.
  std::function<std::string(const std::string& text)> check;
  /// Writes a text that check accepted.
  std::function<void(const std::string& text)> write;
};

const std::vector<PrefEntry>& PrefTable();
/// The entry of a key, or null.
const PrefEntry* FindPref(std::string_view key);
/// Empty when "key=value" may be written; otherwise one line that names the offending key or
/// value and what is valid.
std::string CheckPref(std::string_view key, const std::string& value);

}  // namespace sw
