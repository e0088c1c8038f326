#pragma once
// A chest room visit in progress, kept in the persisted values so that a visit cut short by a
// kill goes on where it stopped: the same prize sequence, the same chests open, the same room
// number. Without it a restart would draw the prizes again (a second chance at the main prize) and
// the keys spent on the opened chests would have bought a different room.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct ChestRoomVisit {
  static constexpr int CHEST_COUNT = 9;

  /// The chest room number the visit was drawn for.
  int _roomNumber = 0;
  /// Where the main prize lies in the sequence.
  int _major = -1;
  /// Prize ids in the order chests open them (the k-th chest opened gives the k-th prize); an
  /// empty id is a position without a prize.
  std::vector<std::string> _prizes;
  /// The chest (0 to 8, in screen order) opened at each attempt so far.
  std::vector<int> _openedChests;

  int CurrentAttempt() const { return static_cast<int>(_openedChests.size()); }
  bool IsOpen(int chest) const;

  /// "room|major|prize,prize,...|chest,chest,..."; ids hold no '|' or ','.
  std::string Encode() const;
  /// None for an empty text, and for one that is not a whole visit (a damaged or hand-written
  /// value): the room then draws afresh.
  static std::optional<ChestRoomVisit> Decode(std::string_view text);
  /// The stored visit of this room number, if any.
  static std::optional<ChestRoomVisit> Current();
};

/// Where the level's "go on" leads once its reward is claimed: the chest room with three keys (or
/// with a visit a kill interrupted), the gift otherwise.
bool ShouldOpenChestRoom();

}  // namespace sw
