#pragma once
// Records on disk: one CBOR item per file, the map {"type": <record type name>, "data": <record>},
// followed by a check of its bytes (files without one, from before it, still read).
// The name makes loading the wrong record an error rather than a plausible-looking value. A
// record is any struct that lists its fields (record_fields.h) and has a static RECORD_TYPE name.
//
// Reading stops at the end of the first item and ignores whatever follows it, so files left with
// a stale tail by an older in-place writer still read as their first record.
#include "platform/storage/atomic_file.h"
#include "platform/storage/invalid_cast_error.h"
#include "platform/storage/record_codec.h"
#include "platform/storage/record_error.h"
#include "platform/storage/record_fields.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

/// The name a record type is stored under. Types that cannot carry a RECORD_TYPE member get their
/// own RecordType<T> with a NAME.
template <class T>
struct RecordType {
  static constexpr std::string_view NAME = T::RECORD_TYPE;
};

class RecordSerializer {
 public:
  /// Bounds on what a record may be. The bytes come from outside (a damaged disk, a hand-edited
  /// file), and the decoder recurses once per nesting level and allocates per item, so anything
  /// beyond them is damage, refused before decoding. They leave room for far more than the game
  /// stores: a collection of some thousands of spools is a few megabytes and under a million items,
  /// and no record nests more than a handful of levels.
  static constexpr std::size_t MAX_BYTES = std::size_t{32} << 20;
  static constexpr std::size_t MAX_DEPTH = 64;
  static constexpr std::size_t MAX_ITEMS = 4'000'000;

  template <class T>
  static std::vector<std::uint8_t> Serialize(const T& record) {
    detail::RecordEncoder encoder;
    detail::Encode(encoder, record);
    return encoder.Finish(RecordType<T>::NAME);
  }

  /// Throws InvalidCastError for a record of another type, DamagedRecordError for bytes that are no
  /// record (or a field of the wrong kind).
  template <class T>
  static T Deserialize(std::span<const std::uint8_t> bytes) {
    const detail::RecordDocument document = detail::RecordDocument::Decode(bytes, RecordType<T>::NAME);
    T record{};
    try {
      detail::Decode(document.Root(), record, "");
    } catch (const DamagedRecordError& e) {
      throw DamagedRecordError("Damaged " + std::string(RecordType<T>::NAME) + " record: " + e.what());
    }
    return record;
  }

  /// Replaces the file atomically (see AtomicFile).
  template <class T>
  static void WriteFile(const std::filesystem::path& file, const T& record) {
    AtomicFile::Write(file, Serialize(record));
  }

  /// Errors carry the file's path; the file is closed before they leave.
  template <class T>
  static T ReadFile(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes = ReadBytes(file);
    try {
      return Deserialize<T>(bytes);
    } catch (const InvalidCastError& e) {
      throw InvalidCastError(file.string() + ": " + e.what());
    } catch (const DamagedRecordError& e) {
      throw DamagedRecordError(file.string() + ": " + e.what());
    }
  }

  /// The whole file: RecordError when it cannot be read, or is not a regular file (a pipe or a
  /// device would block or never end), DamagedRecordError when it is larger than MAX_BYTES.
  static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
};

}  // namespace sw
