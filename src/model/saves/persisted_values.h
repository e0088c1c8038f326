#pragma once
// Every persisted scalar of the game, once, in the order the values are created. Saves, the
// harness's --pref writer, the report and the tests all expand this list, so a new value is one
// line here and nothing can forget it.
//
//   X(holder type, accessor, key constant, key literal, default, valid range)
//
// The range comes last so that its braces may hold commas.
//
// A value read from the store outside its range is replaced by the default for the run, with one
// log line: stored numbers feed the game's arithmetic (a level number is shown plus one; the key
// rule subtracts level numbers), and a damaged or hand-edited entry must not overflow it.
#include "model/saves/prefs_range.h"

#define SW_PERSISTED_VALUES(X)                                                                                   \
  X(PrefsInt, CurrentLevel, CURRENT_LEVEL_KEY, "current_level_key", 0, IntRange{0, MAX_LEVEL_NUMBER})            \
  X(PrefsInt, SoftCurrency, SOFT_CURRENCY_KEY, "soft_currency_key", 0, IntRange{0, MAX_COUNT})                   \
  X(PrefsInt, RewardedShowTryCount, REWARDED_SHOW_TRY_KEY, "REWARDED_SHOW_TRY_KEY", 0, IntRange{0, MAX_COUNT})   \
  X(PrefsInt, RewardedShowCount, REWARDED_SHOW_KEY, "REWARDED_SHOW_KEY", 0, IntRange{0, MAX_COUNT})              \
  X(PrefsDate, FirstRunDate, FIRST_RUN_DATE_KEY, "FIRST_RUN_DATE_KEY", DateTime::Now(), AnyValue{})              \
  X(PrefsInt, LastRetantionDay, LAST_RETENTION_DAY_KEY, "LAST_RETENTION_DAY_KEY", 0, IntRange{0, MAX_COUNT})     \
  X(PrefsInt, IsFirstRun, IS_FIRST_RUN_KEY, "IS_FIRST_RUN_KEY", 1, IntRange{})                                   \
  X(PrefsInt, IsRateUsShown, IS_RATE_US_SHOWN_KEY, "IS_RATE_US_SHOWN_KEY", 0, IntRange{})                        \
  X(PrefsInt, IsGDPRAccepted, IS_GDPR_ACCEPTED_KEY, "IS_GDPR_ACCEPTED_KEY", 0, IntRange{})                       \
  X(PrefsInt, IsSounds, IS_SOUNDS_KEY, "IS_SOUNDS_KEY", 1, IntRange{})                                           \
  X(PrefsInt, IsVibration, IS_VIBRATION_KEY, "IS_VIBRATION_KEY", 1, IntRange{})                                  \
  X(PrefsInt, ChestKeysCount, CHEST_KEYS_COUNT_KEY, "CHEST_KEYS_COUNT_KEY", 0, IntRange{0, MAX_CHEST_KEYS})      \
  X(PrefsInt, ChestRoomNumber, CHEST_ROOM_NUMBER_KEY, "CHEST_ROOM_NUMBER_KEY", 0, IntRange{0, MAX_COUNT})        \
  X(PrefsInt, ChestKeyLevelTaken, CHEST_KEY_LEVEL_TAKEN_KEY, "CHEST_KEY_LEVEL_TAKEN_KEY", -2,                    \
    IntRange{-2, MAX_LEVEL_NUMBER})                                                                              \
  X(PrefsString, CurrentGiftItemId, CURRENT_GIFT_ITEM_ID_KEY, "CURRENT_GIFT_ITEM_ID_KEY", "", AnyValue{})        \
  X(PrefsDouble, CurrentGiftItemProgress, CURRENT_GIFT_ITEM_PROGRESS_KEY, "CURRENT_GIFT_ITEM_PROGRESS_KEY", 0.0, \
    DoubleRange{0.0, 1.0})                                                                                       \
  X(PrefsString, ChestRoomVisit, CHEST_ROOM_VISIT_KEY, "CHEST_ROOM_VISIT_KEY", "", AnyValue{})                   \
  X(PrefsInt, IsColourSymbols, IS_COLOUR_SYMBOLS_KEY, "IS_COLOUR_SYMBOLS_KEY", 0, IntRange{})
