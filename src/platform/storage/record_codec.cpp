/*
 * Turns a walk over a record into CBOR bytes, and stored bytes back into a tree that can be
 * walked. RecordEncoder appends to one buffer and keeps a stack of open containers; Finish passes
 * the buffer to SealRecord with the type name. RecordDocument owns the tree from DeserializeJson,
 * and RecordNode is a bare pointer into it. Encoder calls must nest: Key before each value in a
 * map, one End for each Begin, and Finish after the last End.
 */
#include "platform/storage/record_codec.h"

#include "platform/storage/detail/record_json.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace sw::detail {

using nlohmann::json;

// The encoder writes CBOR as it walks, without building a tree first: a collection of a thousand
// spools is over a hundred thousand values, and building nlohmann's tree node by node cost far
// more than the disk. Each map and array is opened with a four-byte count, filled in when it
// closes (a longer form than the shortest, which every CBOR reader takes); everything else is
// written as nlohmann writes it, floats as single precision when that loses nothing.
struct RecordEncoder::Impl {
  // The head byte's position is kept as an index, since the buffer may move as it grows. The count
  // is of pairs in a map and of items in an array.
  struct Open {
    std::size_t at = 0;
    std::uint32_t count = 0;
    bool isMap = false;
  };
  std::vector<std::uint8_t> out;
  std::vector<Open> open;
  bool wroteRoot = false;

  // Writes a CBOR head: the major type in the top three bits, then the number in the low five bits
  // if below 24, else in the next 1, 2, 4 or 8 bytes, high byte first. Head(0, 500) gives 19 01
  // F4, and a text of three bytes starts with 63.
  void Head(std::uint8_t major, std::uint64_t v) {
    const auto m = static_cast<std::uint8_t>(major << 5);
    if (v < 24) {
      out.push_back(static_cast<std::uint8_t>(m | v));
    } else if (v <= 0xFF) {
      out.insert(out.end(), {static_cast<std::uint8_t>(m | 24), static_cast<std::uint8_t>(v)});
    } else if (v <= 0xFFFF) {
      out.insert(out.end(),
                 {static_cast<std::uint8_t>(m | 25), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    } else if (v <= 0xFFFFFFFFULL) {
      out.push_back(static_cast<std::uint8_t>(m | 26));
      for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    } else {
      out.push_back(static_cast<std::uint8_t>(m | 27));
      for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    }
  }
  // A value (not a key) goes into the innermost open container.
  void Item() {
    // Map entries are counted in Key instead, so that a key and its value count as one.
    if (open.empty())
      wroteRoot = true;
    else if (!open.back().isMap)
      ++open.back().count;
  }
  void Begin(bool isMap) {
    // Counted before the push, so the new container is an item of its parent and not of itself.
    Item();
    open.push_back({out.size(), 0, isMap});
    // Major type 5 (map) or 4 (array) with the low bits 26, which announce a four-byte count.
    out.insert(out.end(), {static_cast<std::uint8_t>(isMap ? 0xBA : 0x9A), 0, 0, 0, 0});
  }
  void Text(std::string_view s) {
    Head(3, s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
};

RecordEncoder::RecordEncoder() : impl_(std::make_unique<Impl>()) {}
RecordEncoder::~RecordEncoder() = default;
void RecordEncoder::BeginMap() { impl_->Begin(true); }
void RecordEncoder::Key(std::string_view key) {
  // A map must be open here: back() on an empty stack is undefined.
  ++impl_->open.back().count;
  impl_->Text(key);
}
void RecordEncoder::BeginArray() { impl_->Begin(false); }
void RecordEncoder::End() {
  const Impl::Open o = impl_->open.back();
  impl_->open.pop_back();
  // Writes the count over the four zero bytes after the head, high byte first: 258 items become 00
  // 00 01 02.
  for (int i = 0; i < 4; ++i)
    impl_->out[o.at + 1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(o.count >> (24 - 8 * i));
}
void RecordEncoder::Null() {
  impl_->Item();
  impl_->out.push_back(0xF6);
}
void RecordEncoder::Bool(bool v) {
  impl_->Item();
  impl_->out.push_back(v ? 0xF5 : 0xF4);
}
void RecordEncoder::Int(std::int64_t v) {
  impl_->Item();
  // CBOR stores a negative v as -1 - v, so -500 is written as 499. Adding 1 before negating keeps
  // the smallest int64 from overflowing.
  if (v >= 0)
    impl_->Head(0, static_cast<std::uint64_t>(v));
  else
    impl_->Head(1, static_cast<std::uint64_t>(-(v + 1)));
}
void RecordEncoder::UInt(std::uint64_t v) {
  impl_->Item();
  impl_->Head(0, v);
}
void RecordEncoder::Float(double v) {
  impl_->Item();
  std::vector<std::uint8_t>& out = impl_->out;
  // NaN and the infinities take the three-byte half-precision form; a NaN's sign and payload are
  // not kept.
  if (std::isnan(v)) {
    out.insert(out.end(), {0xF9, 0x7E, 0x00});
  } else if (std::isinf(v)) {
    out.insert(out.end(), {0xF9, static_cast<std::uint8_t>(v > 0 ? 0x7C : 0xFC), 0x00});
  } else if (v >= static_cast<double>(std::numeric_limits<float>::lowest()) &&
             v <= static_cast<double>(std::numeric_limits<float>::max()) &&
             static_cast<double>(static_cast<float>(v)) == v) {
    // The range was tested before the cast, as narrowing a double beyond float's range is
    // undefined. 0.5 survives the round trip and takes five bytes; 0.1 does not and takes nine.
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(v));
    out.push_back(0xFA);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(bits >> s));
  } else {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    out.push_back(0xFB);
    for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(bits >> s));
  }
}
void RecordEncoder::String(std::string_view v) {
  impl_->Item();
  impl_->Text(v);
}
std::vector<std::uint8_t> RecordEncoder::Finish(std::string_view type) {
  // With no value written the record's data is a CBOR null, so the sealed bytes still hold one
  // whole item.
  if (!impl_->wroteRoot) impl_->out.push_back(0xF6);
  return SealRecord(type, impl_->out);
}

namespace {
const json& J(const void* node) { return *static_cast<const json*>(node); }
}  // namespace

// A whole number may come back as Int or UInt, whichever nlohmann holds, so readers must accept
// both.
RecordNode::Kind RecordNode::kind() const {
  switch (J(node_).type()) {
    case json::value_t::null: return Kind::Null;
    case json::value_t::boolean: return Kind::Bool;
    case json::value_t::number_integer: return Kind::Int;
    case json::value_t::number_unsigned: return Kind::UInt;
    case json::value_t::number_float: return Kind::Float;
    case json::value_t::string: return Kind::String;
    case json::value_t::array: return Kind::Array;
    case json::value_t::object: return Kind::Map;
    default: return Kind::Other;
  }
}
bool RecordNode::AsBool() const { return J(node_).get<bool>(); }
// Check kind() first: nlohmann would convert a float here without complaint and drop its fraction.
std::int64_t RecordNode::AsInt() const { return J(node_).get<std::int64_t>(); }
std::uint64_t RecordNode::AsUInt() const { return J(node_).get<std::uint64_t>(); }
double RecordNode::AsFloat() const { return J(node_).get<double>(); }
const std::string& RecordNode::AsString() const { return J(node_).get_ref<const std::string&>(); }
std::size_t RecordNode::Size() const { return J(node_).size(); }
// No bounds check on a const tree: i must be below Size().
RecordNode RecordNode::operator[](std::size_t i) const { return RecordNode(&J(node_)[i]); }
std::optional<RecordNode> RecordNode::Find(std::string_view key) const {
  const json& n = J(node_);
  auto it = n.find(key);
  // A key stored with null is found and gives a Null node; only an absent key, or a node that is
  // no map, gives none.
  if (it == n.end()) return std::nullopt;
  return RecordNode(&*it);
}

std::vector<std::pair<std::string, RecordNode>> RecordNode::Entries() const {
  std::vector<std::pair<std::string, RecordNode>> out;
  for (auto it = J(node_).begin(); it != J(node_).end(); ++it) out.emplace_back(it.key(), RecordNode(&it.value()));
  return out;
}

// Held by pointer so that moving a RecordDocument leaves the tree where it is and nodes taken from
// it stay valid.
struct RecordDocument::Impl {
  json data;
};

RecordDocument::RecordDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordDocument::RecordDocument(RecordDocument&&) noexcept = default;
// Defaulted here, where Impl is complete, because unique_ptr needs that to delete it.
RecordDocument::~RecordDocument() = default;
RecordDocument RecordDocument::Decode(std::span<const std::uint8_t> bytes, std::string_view type) {
  auto impl = std::make_unique<Impl>();
  impl->data = DeserializeJson(bytes, type);
  return RecordDocument(std::move(impl));
}
RecordNode RecordDocument::Root() const { return RecordNode(&impl_->data); }

void ThrowWrongField(const std::string& path, const char* wanted) {
  // The path is empty only at the root; a nested one reads like "field a.b[2] is not a number".
  throw DamagedRecordError("field " + (path.empty() ? std::string("(the record)") : path) + " is not " + wanted);
}

}  // namespace sw::detail
