#include "platform/storage/record_serializer.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace sw {

namespace {
constexpr const char* TYPE_FIELD = "type";
constexpr const char* DATA_FIELD = "data";
}  // namespace

std::vector<std::uint8_t> RecordSerializer::SerializeJson(std::string_view type, nlohmann::json data) {
  nlohmann::json wrapped = nlohmann::json::object();
  wrapped[TYPE_FIELD] = std::string(type);
  wrapped[DATA_FIELD] = std::move(data);
  try {
    return nlohmann::json::to_cbor(wrapped);
  } catch (const nlohmann::json::exception& e) {
    throw RecordError("Cannot encode " + std::string(type) + ": " + e.what());
  }
}

nlohmann::json RecordSerializer::DeserializeJson(std::span<const std::uint8_t> bytes, std::string_view type) {
  nlohmann::json wrapped;
  try {
    wrapped = nlohmann::json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/false);
  } catch (const nlohmann::json::exception& e) {
    throw RecordError("Damaged record: " + std::string(e.what()));
  }
  if (!wrapped.is_object() || !wrapped.contains(TYPE_FIELD) || !wrapped.contains(DATA_FIELD) ||
      !wrapped[TYPE_FIELD].is_string())
    throw RecordError("Damaged record: not a typed record");
  const auto& found = wrapped[TYPE_FIELD].get_ref<const std::string&>();
  if (found != type) throw InvalidCastError("Record is a " + found + ", not a " + std::string(type));
  return std::move(wrapped[DATA_FIELD]);
}

std::vector<std::uint8_t> RecordSerializer::ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) throw RecordError("Cannot open " + file.string() + ": " + std::strerror(errno));
  const std::streamoff size = in.tellg();
  if (size < 0) throw RecordError("Cannot read " + file.string());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw RecordError("Cannot read " + file.string());
  return bytes;
}

}  // namespace sw
