#pragma once
// The record serialiser's own tree: nlohmann's JSON, encoded as CBOR. Only the storage layer's
// implementation, tests and tools that inspect files as trees include this.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sw::detail {

/// The typed record's bytes: {"type": type, "data": data} and the check that follows it.
std::vector<std::uint8_t> SerializeJson(std::string_view type, nlohmann::json data);
/// The typed record's bytes around data already encoded as one CBOR item (the record encoder's).
std::vector<std::uint8_t> SealRecord(std::string_view type, std::span<const std::uint8_t> data);
/// The data of a typed record; InvalidCastError for another type, DamagedRecordError for bytes
/// that are no record (beyond the limits, failing the check, or not CBOR).
nlohmann::json DeserializeJson(std::span<const std::uint8_t> bytes, std::string_view type);

}  // namespace sw::detail
