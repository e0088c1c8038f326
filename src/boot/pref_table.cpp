#include "boot/pref_table.h"

#include "model/saves/saves.h"

#include <charconv>
#include <cstdlib>

namespace sw {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

template <PrefsInt& (*Get)()>
PrefEntry Int(std::string_view key) {
  return {key, [] { return nlohmann::json(Get().Value()); },
          [](const std::string& text) {
            std::int32_t v = 0;
            if (!ParseNumber(text, v)) return false;
            Get().SetValue(v);
            return true;
          }};
}

template <PrefsString& (*Get)()>
PrefEntry Text(std::string_view key) {
  return {key, [] { return nlohmann::json(Get().Value()); },
          [](const std::string& text) {
            Get().SetValue(text);
            return true;
          }};
}

template <PrefsDouble& (*Get)()>
PrefEntry Double(std::string_view key) {
  return {key, [] { return nlohmann::json(Get().Value()); },
          [](const std::string& text) {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0') return false;
            Get().SetValue(v);
            return true;
          }};
}

// A date travels as the decimal text of its binary form, as the store keeps it.
template <PrefsDate& (*Get)()>
PrefEntry Date(std::string_view key) {
  return {key, [] { return nlohmann::json(std::to_string(Get().Value().ToBinary())); },
          [](const std::string& text) {
            std::int64_t binary = 0;
            if (!ParseNumber(text, binary)) return false;
            auto date = DateTime::FromBinary(binary);
            if (!date) return false;
            Get().SetValue(*date);
            return true;
          }};
}

}  // namespace

const std::vector<PrefEntry>& PrefTable() {
  static const std::vector<PrefEntry> table = {
      Int<Saves::CurrentLevel>(Saves::CURRENT_LEVEL_KEY),
      Int<Saves::SoftCurrency>(Saves::SOFT_CURRENCY_KEY),
      Int<Saves::RewardedShowTryCount>(Saves::REWARDED_SHOW_TRY_KEY),
      Int<Saves::RewardedShowCount>(Saves::REWARDED_SHOW_KEY),
      Date<Saves::FirstRunDate>(Saves::FIRST_RUN_DATE_KEY),
      Int<Saves::LastRetantionDay>(Saves::LAST_RETENTION_DAY_KEY),
      Int<Saves::IsFirstRun>(Saves::IS_FIRST_RUN_KEY),
      Int<Saves::IsRateUsShown>(Saves::IS_RATE_US_SHOWN_KEY),
      Int<Saves::IsGDPRAccepted>(Saves::IS_GDPR_ACCEPTED_KEY),
      Int<Saves::IsSounds>(Saves::IS_SOUNDS_KEY),
      Int<Saves::IsVibration>(Saves::IS_VIBRATION_KEY),
      Int<Saves::ChestKeysCount>(Saves::CHEST_KEYS_COUNT_KEY),
      Int<Saves::ChestRoomNumber>(Saves::CHEST_ROOM_NUMBER_KEY),
      Int<Saves::ChestKeyLevelTaken>(Saves::CHEST_KEY_LEVEL_TAKEN_KEY),
      Text<Saves::CurrentGiftItemId>(Saves::CURRENT_GIFT_ITEM_ID_KEY),
      Double<Saves::CurrentGiftItemProgress>(Saves::CURRENT_GIFT_ITEM_PROGRESS_KEY),
  };
  return table;
}

}  // namespace sw
