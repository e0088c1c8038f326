/*
 * Writes a chest room visit as text, reads it back, and decides whether the chest room comes next.
 * Decode accepts a text only when all four fields pass their checks, and Current also drops a
 * visit drawn for another room number. ShouldOpenChestRoom builds on Current, so a stale or
 * damaged record counts as no visit.
 */
#include "model/chest_room_visit.h"

#include "model/saves/saves.h"

#include <algorithm>
#include <charconv>

namespace sw {

namespace {

// Empty parts are kept: "a,,b" gives three, and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The number must fill the whole text, so "12x" fails although from_chars reads the 12.
bool ReadInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

bool ChestRoomVisit::IsOpen(int chest) const {
  return std::find(_openedChests.begin(), _openedChests.end(), chest) != _openedChests.end();
}

std::string ChestRoomVisit::Encode() const {
  // Appended piece by piece: GCC 12's optimiser warns falsely on a chain of string additions.
  std::string text = std::to_string(_roomNumber);
  text += '|';
  text += std::to_string(_major);
  text += '|';
  for (std::size_t i = 0; i < _prizes.size(); ++i) {
    if (i) text += ',';
    text += _prizes[i];
  }
  text += '|';
  for (std::size_t i = 0; i < _openedChests.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(_openedChests[i]);
  }
  return text;
}

std::optional<ChestRoomVisit> ChestRoomVisit::Decode(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::vector<std::string_view> parts = Split(text, '|');
  if (parts.size() != 4) return std::nullopt;
  ChestRoomVisit v;
  if (!ReadInt(parts[0], v._roomNumber) || v._roomNumber < 0) return std::nullopt;
  if (!ReadInt(parts[1], v._major) || v._major < -1 || v._major >= CHEST_COUNT) return std::nullopt;
  for (std::string_view id : Split(parts[2], ',')) v._prizes.emplace_back(id);
  if (v._prizes.size() != CHEST_COUNT) return std::nullopt;
  // For an empty field Split returns one empty part, which ReadInt rejects, so a visit with no
  // chest opened must skip the loop.
  if (!parts[3].empty())
    for (std::string_view c : Split(parts[3], ',')) {
      int chest = 0;
      // IsOpen sees the chests read so far, so a repeated chest rejects the whole text.
      if (!ReadInt(c, chest) || chest < 0 || chest >= CHEST_COUNT || v.IsOpen(chest)) return std::nullopt;
      v._openedChests.push_back(chest);
    }
  return v;
}

std::optional<ChestRoomVisit> ChestRoomVisit::Current() {
  std::optional<ChestRoomVisit> v = Decode(Saves::ChestRoomVisit().Value());
  if (v && v->_roomNumber != Saves::ChestRoomNumber().Value()) return std::nullopt;
  return v;
}

bool ShouldOpenChestRoom() {
  if (Saves::ChestKeysCount().Value() >= MAX_CHEST_KEYS) return true;
  std::optional<ChestRoomVisit> v = ChestRoomVisit::Current();
  // An interrupted visit counts from its first opened chest to its eighth; at nine none is left to
  // open.
  return v && v->CurrentAttempt() > 0 && v->CurrentAttempt() < ChestRoomVisit::CHEST_COUNT;
}

}  // namespace sw
