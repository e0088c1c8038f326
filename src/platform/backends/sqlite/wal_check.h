#pragma once
// Reads a write-ahead log the way the database's own recovery will, before it does, to tell
// whether that recovery is about to drop something that was committed. Recovery replays frames up
// to the first one that does not validate and silently ignores the rest, so a damaged log would
// otherwise lose the last sets without a word.
#include <cstdint>
#include <span>
#include <string>

namespace sw {

struct WalVerdict {
  /// Committed frames would be lost, or may have been: the log should be kept before recovery.
  bool damaged = false;
  std::string why;
};

/// wal: the whole "-wal" file. shm: the "-shm" file's first bytes (empty when there is none); when
/// it holds a valid index of the same log, it says which frames were committed, which tells a
/// write cut short by a crash (harmless: its transaction never committed) from damage. Without
/// it, every frame of the current log must validate.
WalVerdict CheckWal(std::span<const std::uint8_t> wal, std::span<const std::uint8_t> shm);

}  // namespace sw
