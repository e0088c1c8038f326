/*
 * Turns the SW_PERSISTED_VALUES list into one table whose entries read a saved value as JSON,
 * check a text and write it. Callers look an entry up by key and must check a text before writing
 * it, because write does not test the parse again.
 */
#include "boot/pref_table.h"

#include "model/saves/saves.h"

#include <fmt/format.h>

namespace sw {

namespace {

nlohmann::json ToJson(const DateTime& date) { return std::to_string(date.ToBinary()); }
template <class T>
nlohmann::json ToJson(const T& v) {
  return v;
}

std::string Describe(const IntRange& r) { return fmt::format("an integer from {} to {}", r.min, r.max); }
std::string Describe(const DoubleRange& r) { return fmt::format("a decimal number from {} to {}", r.min, r.max); }
std::string Describe(const AnyValue&) { return "a valid value"; }

// Get is a template argument, so reading and writing capture nothing; only the check carries a
// copy of the range.
template <class Type, Type& (*Get)(), class Range>
PrefEntry Entry(std::string_view key, Range range) {
  return {key, [] { return ToJson(Get().Value()); },
          [range](const std::string& text) -> std::string {
            auto v = Type::Parse(text);
            // Unparsable and out-of-range texts share one message: '5' against 0 to 1 gives "'5'
            // is not an integer from 0 to 1".
            if (v && range.Contains(*v)) return {};
            return fmt::format("'{}' is not {}", text, Describe(range));
          },
          [](const std::string& text) { Get().SetValue(*Type::Parse(text)); }};
}

}  // namespace

const std::vector<PrefEntry>& PrefTable() {
// The range comes last as variadic arguments, so it may itself contain commas.
#define SW_PREF_ENTRY(Type, Name, KEY, literal, defaultValue, ...) Entry<Type, &Saves::Name>(Saves::KEY, __VA_ARGS__),
  static const std::vector<PrefEntry> table = {SW_PERSISTED_VALUES(SW_PREF_ENTRY)};
#undef SW_PREF_ENTRY
  return table;
}

const PrefEntry* FindPref(std::string_view key) {
  for (const PrefEntry& e : PrefTable())
    if (e.key == key) return &e;
  return nullptr;
}

std::string CheckPref(std::string_view key, const std::string& value) {
  if (const PrefEntry* e = FindPref(key)) {
    std::string why = e->check(value);
    return why.empty() ? why : fmt::format("--pref {}: {}", key, why);
  }
  std::string keys;
  for (const PrefEntry& e : PrefTable()) keys += (keys.empty() ? "" : ", ") + std::string(e.key);
  return fmt::format("--pref: unknown key '{}'; the keys are {}", key, keys);
}

}  // namespace sw
