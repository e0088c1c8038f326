#include "platform/backends/sqlite/wal_check.h"

#include <cstring>
#include <optional>

namespace sw {

namespace {

// The log's layout: a 32-byte header, then frames of a 24-byte header and one page.
constexpr std::uint32_t WAL_MAGIC = 0x377f0682;  // the low bit says the checksum words' byte order
constexpr std::uint32_t WAL_VERSION = 3007000;
constexpr std::size_t WAL_HEADER = 32;
constexpr std::size_t FRAME_HEADER = 24;
// The index in the shared-memory file: two copies of a 48-byte header in the machine's byte
// order, then the checkpoint record, whose first word is how many frames are already copied back.
constexpr std::size_t INDEX_HEADER = 48;
constexpr std::size_t INDEX_CHECKSUMMED = 40;

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t LittleEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint32_t Native(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

enum class Words { Big, Little, Native };

std::uint32_t Word(const std::uint8_t* p, Words order) {
  return order == Words::Big ? BigEndian(p) : order == Words::Little ? LittleEndian(p) : Native(p);
}

struct Checksum {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  bool operator==(const Checksum&) const = default;
};

// The log's running checksum over 8-byte steps.
Checksum Add(Checksum sum, const std::uint8_t* bytes, std::size_t size, Words order) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint32_t x = Word(bytes + i, order);
    const std::uint32_t y = Word(bytes + i + 4, order);
    sum.a += x + sum.b;
    sum.b += y + sum.a;
  }
  return sum;
}

struct Index {
  std::uint32_t committedFrames = 0;
  std::uint32_t copiedBack = 0;
  std::uint8_t salts[8]{};
};

// The shared-memory index, when it is whole: both copies agree and the checksum holds.
std::optional<Index> ReadIndex(std::span<const std::uint8_t> shm) {
  if (shm.size() < 2 * INDEX_HEADER + 4) return std::nullopt;
  const std::uint8_t* h = shm.data();
  if (std::memcmp(h, h + INDEX_HEADER, INDEX_HEADER) != 0) return std::nullopt;
  if (Native(h) != WAL_VERSION || h[12] != 1) return std::nullopt;  // version, initialised
  const Checksum stored{Native(h + INDEX_CHECKSUMMED), Native(h + INDEX_CHECKSUMMED + 4)};
  if (Add({}, h, INDEX_CHECKSUMMED, Words::Native) != stored) return std::nullopt;
  Index index;
  index.committedFrames = Native(h + 16);
  std::memcpy(index.salts, h + 32, 8);
  index.copiedBack = Native(h + 2 * INDEX_HEADER);
  return index;
}

}  // namespace

WalVerdict CheckWal(std::span<const std::uint8_t> wal, std::span<const std::uint8_t> shm) {
  const std::optional<Index> index = ReadIndex(shm);
  // Frames the index says were committed and are not yet in the database itself.
  const bool indexNeedsFrames = index && index->committedFrames > index->copiedBack;

  if (wal.empty()) {
    if (indexNeedsFrames) return {true, "the log is empty, but its index lists committed frames"};
    return {};
  }
  if (wal.size() < WAL_HEADER) return {true, "the log is shorter than its header"};
  const std::uint8_t* header = wal.data();
  const std::uint32_t magic = BigEndian(header);
  const std::uint32_t pageSize = BigEndian(header + 8);
  if ((magic & ~1u) != WAL_MAGIC || BigEndian(header + 4) != WAL_VERSION || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return {true, "the log's header is not one"};
  const Words order = (magic & 1u) != 0 ? Words::Big : Words::Little;
  const Checksum headerSum{BigEndian(header + 24), BigEndian(header + 28)};
  if (Add({}, header, 24, order) != headerSum) return {true, "the log's header does not validate"};
  // The index describes this log only when it carries the same salts.
  const bool indexed = index && std::memcmp(index->salts, header + 16, 8) == 0;

  const std::size_t frameSize = FRAME_HEADER + pageSize;
  const std::size_t frames = (wal.size() - WAL_HEADER) / frameSize;

  // Walk the frames the way recovery does: each one's checksum runs on from the one before, and
  // the first that fails ends the log. A frame carrying other salts is left over from an earlier
  // round of the log, which is how a log that was restarted normally ends.
  Checksum sum = headerSum;
  std::size_t validFrames = 0;
  std::size_t lastCommit = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::uint8_t* frame = header + WAL_HEADER + i * frameSize;
    if (std::memcmp(frame + 8, header + 16, 8) != 0) break;
    const Checksum next = Add(Add(sum, frame, 8, order), frame + FRAME_HEADER, pageSize, order);
    if (BigEndian(frame) == 0 || next != Checksum{BigEndian(frame + 16), BigEndian(frame + 20)}) break;
    sum = next;
    validFrames = i + 1;
    if (BigEndian(frame + 4) != 0) lastCommit = i + 1;
  }

  if (indexed) {
    // The index was written after each commit's frames, so it names exactly what was committed:
    // a frame past it that fails is a write cut short, before its transaction could commit.
    if (indexNeedsFrames && lastCommit < index->committedFrames)
      return {true, "only the first " + std::to_string(lastCommit) + " of " + std::to_string(index->committedFrames) +
                        " committed frames validate"};
    return {};
  }
  // No index to go by. That is so only until the first commit of a new round of the log updates
  // the index, or when the index itself is gone or damaged. The frames up to the last one
  // written must validate; that last one may be cut short or torn by a kill part way through its
  // write (a page write can stop at a page boundary of the file), so it proves nothing. A frame
  // of this round after a bad one does: the damage is in the middle.
  for (std::size_t i = validFrames + 1; i < frames; ++i) {
    const std::uint8_t* frame = header + WAL_HEADER + i * frameSize;
    if (std::memcmp(frame + 8, header + 16, 8) == 0)
      return {true, "frame " + std::to_string(validFrames + 1) + " does not validate, and frames after it do"};
  }
  return {};
}

}  // namespace sw
