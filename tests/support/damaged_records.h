#pragma once
// The ways a record file comes back damaged, for every test of a reader that must keep such a
// file aside as it was and go on afresh: one table, so a new kind of damage reaches them all.
#include "model/spool_target_info.h"
#include "platform/storage/record_serializer.h"

#include <cstdint>
#include <vector>

namespace sw::test {

struct DamagedRecord {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

inline std::vector<DamagedRecord> DamagedRecords() {
  // Readable, but not the record that the readers under test load.
  const std::vector<std::uint8_t> otherRecord = RecordSerializer::Serialize(SpoolsTargetsStorage{});
  return {
      {"not a record", {'h', 'e', 'l', 'l', 'o', 0xFF, 0x00}},
      {"cut short", std::vector<std::uint8_t>(otherRecord.begin(), otherRecord.begin() + 5)},
      {"another record", otherRecord},
      {"empty", {}},
  };
}

}  // namespace sw::test
