#pragma once
// Paying a prize durably. A prize usually changes several things at once (a chest spends a key,
// moves the visit on and adds coins or a skin), and they live in different places: the preference
// store and the ownership file. A kill between two of those writes would pay without spending the
// key, or spend it and pay nothing. So a claim is first written whole to its own save file, then
// paid, then marked settled; a claim found unsettled at the next start is paid again, and paying
// is idempotent: each value changes only while it still holds what it held when the claim was
// made, and a skin already owned is not given twice.
#include "model/store/shop_category.h"
#include "platform/storage/record_fields.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class PrefsInt;
class PrefsDouble;
class PrefsString;

struct RewardClaim {
  static constexpr const char* RECORD_TYPE = "RewardClaim";

  struct IntChange {
    std::string _key;
    std::int32_t _before = 0;
    std::int32_t _after = 0;
    SW_RECORD_FIELDS(_key, _before, _after)
  };
  struct DoubleChange {
    std::string _key;
    double _before = 0;
    double _after = 0;
    SW_RECORD_FIELDS(_key, _before, _after)
  };
  struct TextChange {
    std::string _key;
    std::string _before;
    std::string _after;
    SW_RECORD_FIELDS(_key, _before, _after)
  };
  struct Skin {
    std::string _id;
    ShopCategory _category = ShopCategory::None;
    SW_RECORD_FIELDS(_id, _category)
  };

  /// What pays it, for the log ("chest 3", "gift").
  std::string _source;
  std::vector<IntChange> _ints;
  std::vector<DoubleChange> _doubles;
  std::vector<TextChange> _texts;
  std::vector<Skin> _skins;
  /// False for a claim that is paid in full (the file keeps the last one, settled).
  bool _pending = false;
  SW_RECORD_FIELDS(_source, _ints, _doubles, _texts, _skins, _pending)

  /// Adds to an integer value (kept inside its valid range); two additions to one value add up.
  RewardClaim& Add(PrefsInt& value, std::int32_t delta);
  RewardClaim& Set(PrefsInt& value, std::int32_t after);
  RewardClaim& Set(PrefsDouble& value, double after);
  RewardClaim& Set(PrefsString& value, std::string after);
  /// The skin becomes owned and selected through the store.
  RewardClaim& Own(std::string id, ShopCategory category);
  bool Empty() const { return _ints.empty() && _doubles.empty() && _texts.empty() && _skins.empty(); }
};

class RewardClaims {
 public:
  static constexpr std::string_view FILE_NAME = "reward_claim";

  /// Writes the claim, pays it and settles it. When the claim cannot be written (a full disk,
  /// a file held back this run) it is paid all the same: the prize is the player's, and the
  /// values it touches are written as they always are.
  static void Pay(RewardClaim claim);
  /// Pays a claim an earlier run left unsettled; call once at start, before anything can pay.
  /// True when there was one.
  static bool Recover();

  /// Tests only: called after each write a claim makes (its file, each value, each skin, the
  /// settling), with what was just written; a kill from here stops the claim exactly there.
  static inline std::function<void(std::string_view step)> AfterWrite;

 private:
  static void Apply(const RewardClaim& claim);
  static void Store(const RewardClaim& claim);
};

}  // namespace sw
