#include "model/reward_claim.h"

#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/core/log.h"
#include "platform/storage/record_error.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace sw {

namespace {

// The persisted value with that key literal and holder type, or null.
template <class T>
T* FindValue(std::string_view key) {
  T* found = nullptr;
#define SW_FIND_VALUE(Type, Name, KEY, literal, ...) \
  if constexpr (std::is_same_v<Type, T>)             \
    if (!found && key == literal) found = &Saves::Name();
  SW_PERSISTED_VALUES(SW_FIND_VALUE)
#undef SW_FIND_VALUE
  return found;
}

// Doubles are stored as floats: a value read back after a restart differs in its last digits.
bool Same(double a, double b) { return std::abs(a - b) <= 1e-5; }
bool Same(std::int32_t a, std::int32_t b) { return a == b; }
bool Same(const std::string& a, const std::string& b) { return a == b; }

void Wrote(std::string_view step) {
  if (RewardClaims::AfterWrite) RewardClaims::AfterWrite(step);
}

template <class Holder, class Change>
void ApplyChange(const Change& change, const std::string& source) {
  Holder* value = FindValue<Holder>(change._key);
  if (!value) {
    Log::Error("Claim {}: no value {}", source, change._key);
    return;
  }
  if (Same(value->Value(), change._after)) return;  // paid before the run stopped
  if (!Same(value->Value(), change._before)) {
    // Something else set it since (a value written by hand between runs): paying on top of it
    // could pay twice, so the claim leaves it.
    Log::Error("Claim {}: {} changed since the claim was made; left as it is", source, change._key);
    return;
  }
  value->SetValue(change._after);
  Wrote(change._key);
}

template <class Change, class V>
Change& Slot(std::vector<Change>& list, V& value) {
  for (Change& c : list)
    if (c._key == value.Key()) return c;
  list.push_back({value.Key(), value.Value(), value.Value()});
  return list.back();
}

}  // namespace

RewardClaim& RewardClaim::Add(PrefsInt& value, std::int32_t delta) {
  IntChange& c = Slot(_ints, value);
  const std::int64_t sum = std::int64_t{c._after} + delta;
  c._after = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, value.Range().min, value.Range().max));
  return *this;
}

RewardClaim& RewardClaim::Set(PrefsInt& value, std::int32_t after) {
  Slot(_ints, value)._after = std::clamp(after, value.Range().min, value.Range().max);
  return *this;
}

RewardClaim& RewardClaim::Set(PrefsDouble& value, double after) {
  Slot(_doubles, value)._after = after;
  return *this;
}

RewardClaim& RewardClaim::Set(PrefsString& value, std::string after) {
  Slot(_texts, value)._after = std::move(after);
  return *this;
}

RewardClaim& RewardClaim::Own(std::string id, ShopCategory category) {
  _skins.push_back({std::move(id), category});
  return *this;
}

void RewardClaims::Store(const RewardClaim& claim) {
  Saves::Save(FILE_NAME, claim);
  Wrote(claim._pending ? "claim" : "settled");
}

void RewardClaims::Apply(const RewardClaim& claim) {
  // Skins first: the ownership file is the one write that can fail without the value writes
  // noticing, and a claim whose key is spent must have its skin in hand.
  for (const RewardClaim::Skin& skin : claim._skins) {
    StoreController* store = StoreController::Instance();
    if (!store) {
      Log::Error("Claim {}: no store to give {}", claim._source, skin._id);
      continue;
    }
    if (store->IsItemBought(skin._id, skin._category)) continue;
    store->BuyItem(skin._id, skin._category);
    Wrote(skin._id);
  }
  for (const auto& c : claim._ints) ApplyChange<PrefsInt>(c, claim._source);
  for (const auto& c : claim._doubles) ApplyChange<PrefsDouble>(c, claim._source);
  for (const auto& c : claim._texts) ApplyChange<PrefsString>(c, claim._source);
}

void RewardClaims::Pay(RewardClaim claim) {
  claim._pending = true;
  bool journaled = true;
  try {
    Store(claim);
  } catch (const RecordError& e) {
    journaled = false;
    Log::Error("Claim {}: cannot write the claim ({}); paying it without", claim._source, e.what());
  }
  Apply(claim);
  if (!journaled) return;
  claim._pending = false;
  try {
    Store(claim);
  } catch (const RecordError& e) {
    // Left pending: the next start finds every value already paid and changes nothing.
    Log::Error("Claim {}: cannot settle the claim ({})", claim._source, e.what());
  }
}

bool RewardClaims::Recover() {
  std::optional<RewardClaim> claim;
  try {
    claim = Saves::Load<RewardClaim>(FILE_NAME);
  } catch (const RecordError&) {
    // Saves has said why and kept the file; a damaged claim cannot be paid safely.
    return false;
  }
  if (!claim || !claim->_pending) return false;
  Log::Info("Claim {}: paying what the last run left unpaid", claim->_source);
  Apply(*claim);
  claim->_pending = false;
  try {
    Store(*claim);
  } catch (const RecordError& e) {
    Log::Error("Claim {}: cannot settle the claim ({})", claim->_source, e.what());
  }
  return true;
}

}  // namespace sw
