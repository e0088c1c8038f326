#include "platform/storage/record_serializer.h"

#include "platform/storage/detail/record_json.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {
constexpr const char* TYPE_FIELD = "type";
constexpr const char* DATA_FIELD = "data";

// Walks the first CBOR item without building anything, with its own bounded stack, and says why
// the item is beyond the record limits; empty when it is within them. Only the shape is looked
// at: whatever else is wrong with the bytes is the decoder's to find. end is where the item ends,
// or 0 when the walk could not tell.
std::string CheckLimits(std::span<const std::uint8_t> bytes, std::size_t& end) {
  end = 0;
  constexpr std::uint64_t INDEFINITE = ~std::uint64_t{0};
  // Items still expected by each open container, innermost last.
  std::vector<std::uint64_t> open;
  open.reserve(RecordSerializer::MAX_DEPTH);
  std::size_t pos = 0;
  std::size_t items = 0;
  auto argument = [&](std::uint8_t info, std::uint64_t& value) {
    if (info < 24) {
      value = info;
      return true;
    }
    if (info > 27) return false;
    const std::size_t size = std::size_t{1} << (info - 24);
    if (bytes.size() - pos < size) return false;
    value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes[pos++];
    return true;
  };
  do {
    if (pos >= bytes.size()) return {};  // cut short: the decoder reports it
    const std::uint8_t initial = bytes[pos++];
    const std::uint8_t major = initial >> 5;
    const std::uint8_t info = initial & 0x1F;
    if (initial == 0xFF) {
      // The end of an indefinite container.
      if (open.empty() || open.back() != INDEFINITE) return {};
      open.pop_back();
    } else {
      if (++items > RecordSerializer::MAX_ITEMS)
        return "more than " + std::to_string(RecordSerializer::MAX_ITEMS) + " items";
      std::uint64_t value = INDEFINITE;
      if (info != 31 && !argument(info, value)) return {};
      const bool isString = major == 2 || major == 3;
      std::uint64_t expected = 0;  // items inside this one
      if (isString && value != INDEFINITE) {
        if (value > bytes.size() - pos) return "a string runs past the end";
        pos += static_cast<std::size_t>(value);
      } else if (isString || ((major == 4 || major == 5) && value == INDEFINITE)) {
        expected = INDEFINITE;  // chunks or items up to a break
      } else if (major == 4 || major == 5) {
        // Every item takes at least one byte, so a count beyond what is left cannot be real.
        if (value > bytes.size() - pos || (major == 5 && value * 2 > bytes.size() - pos))
          return "a container runs past the end";
        expected = major == 5 ? value * 2 : value;
      } else if (major == 6) {
        expected = 1;  // a tag wraps one item
      }
      if (expected != 0) {
        if (open.size() == RecordSerializer::MAX_DEPTH)
          return "nested deeper than " + std::to_string(RecordSerializer::MAX_DEPTH) + " levels";
        open.push_back(expected);
        continue;
      }
    }
    // One item is complete: count it against its container, and close the containers it fills.
    while (!open.empty() && open.back() != INDEFINITE && --open.back() == 0) open.pop_back();
  } while (!open.empty());
  end = pos;
  return {};
}

// After the record comes its check: the self-describing tag (which nothing else in a record
// file uses, so a stale tail from an older in-place writer is never taken for one) and an
// unsigned 64-bit FNV-1a hash of the record's bytes. A flipped bit inside a number leaves valid
// CBOR behind; only the check notices it. Files from before the check read without one.
constexpr std::uint8_t CHECK_PREFIX[] = {0xD9, 0xD9, 0xF7, 0x1B};
constexpr std::size_t CHECK_SIZE = sizeof CHECK_PREFIX + 8;

std::uint64_t Hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ULL;
  return h;
}

void AppendCheck(std::vector<std::uint8_t>& bytes) {
  const std::uint64_t h = Hash(bytes);
  bytes.insert(bytes.end(), std::begin(CHECK_PREFIX), std::end(CHECK_PREFIX));
  for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(h >> shift));
}

// False when a check follows the record and does not match it.
bool CheckHolds(std::span<const std::uint8_t> bytes, std::size_t end) {
  if (end == 0 || bytes.size() - end < CHECK_SIZE) return true;
  const std::uint8_t* check = bytes.data() + end;
  if (!std::equal(std::begin(CHECK_PREFIX), std::end(CHECK_PREFIX), check)) return true;
  std::uint64_t stored = 0;
  for (std::size_t i = sizeof CHECK_PREFIX; i < CHECK_SIZE; ++i) stored = (stored << 8) | check[i];
  return stored == Hash(bytes.first(end));
}
}  // namespace

}  // namespace sw

namespace sw::detail {

std::vector<std::uint8_t> SealRecord(std::string_view type, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(data.size() + type.size() + 16 + CHECK_SIZE);
  auto text = [&bytes](std::string_view s) {
    // Type names and these two keys are short; a longer name takes the two-byte length.
    if (s.size() < 24) {
      bytes.push_back(static_cast<std::uint8_t>(0x60 | s.size()));
    } else if (s.size() <= 0xFF) {
      bytes.insert(bytes.end(), {0x78, static_cast<std::uint8_t>(s.size())});
    } else {
      bytes.insert(bytes.end(), {0x79, static_cast<std::uint8_t>(s.size() >> 8), static_cast<std::uint8_t>(s.size())});
    }
    bytes.insert(bytes.end(), s.begin(), s.end());
  };
  bytes.push_back(0xA2);
  text(TYPE_FIELD);
  text(type.substr(0, 0xFFFF));
  text(DATA_FIELD);
  bytes.insert(bytes.end(), data.begin(), data.end());
  AppendCheck(bytes);
  return bytes;
}

std::vector<std::uint8_t> SerializeJson(std::string_view type, nlohmann::json data) {
  std::vector<std::uint8_t> cbor;
  try {
    cbor = nlohmann::json::to_cbor(data);
  } catch (const nlohmann::json::exception& e) {
    throw RecordError("Cannot encode " + std::string(type) + ": " + e.what());
  }
  return SealRecord(type, cbor);
}

nlohmann::json DeserializeJson(std::span<const std::uint8_t> bytes, std::string_view type) {
  using RS = RecordSerializer;
  if (bytes.size() > RS::MAX_BYTES)
    throw DamagedRecordError("Damaged record: larger than " + std::to_string(RS::MAX_BYTES) + " bytes");
  std::size_t end = 0;
  if (std::string beyond = CheckLimits(bytes, end); !beyond.empty())
    throw DamagedRecordError("Damaged record: " + beyond);
  if (!CheckHolds(bytes, end)) throw DamagedRecordError("Damaged record: its check does not match");
  nlohmann::json wrapped;
  try {
    wrapped = nlohmann::json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/false);
  } catch (const nlohmann::json::exception& e) {
    throw DamagedRecordError("Damaged record: " + std::string(e.what()));
  }
  if (!wrapped.is_object() || !wrapped.contains(TYPE_FIELD) || !wrapped.contains(DATA_FIELD) ||
      !wrapped[TYPE_FIELD].is_string())
    throw DamagedRecordError("Damaged record: not a typed record");
  const auto& found = wrapped[TYPE_FIELD].get_ref<const std::string&>();
  if (found != type) throw InvalidCastError("Record is a " + found + ", not a " + std::string(type));
  return std::move(wrapped[DATA_FIELD]);
}

}  // namespace sw::detail

namespace sw {

std::vector<std::uint8_t> RecordSerializer::ReadBytes(const std::filesystem::path& file) {
  // Non-blocking only for the open: a pipe would otherwise wait for a writer before fstat could
  // say what it is.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw RecordError("Cannot open " + file.string() + ": " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RecordError("Cannot read " + file.string() + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw RecordError("Cannot read " + file.string() + ": not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > MAX_BYTES)
    throw DamagedRecordError(file.string() + ": Damaged record: " + std::to_string(info.st_size) +
                             " bytes, more than " + std::to_string(MAX_BYTES));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RecordError("Cannot read " + file.string() + ": " + std::strerror(errno));
    if (n == 0) break;  // shrank since fstat: what is there is what there is
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace sw
