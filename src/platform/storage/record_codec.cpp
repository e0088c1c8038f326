#include "platform/storage/record_codec.h"

#include "platform/storage/detail/record_json.h"

#include <vector>

namespace sw::detail {

using nlohmann::json;

struct RecordEncoder::Impl {
  json root;
  // The open containers, innermost last; a map's next value goes under pendingKey.
  std::vector<json*> open;
  std::string pendingKey;

  void Put(json value) {
    if (open.empty()) {
      root = std::move(value);
      return;
    }
    json& top = *open.back();
    if (top.is_array())
      top.push_back(std::move(value));
    else
      top[pendingKey] = std::move(value);
  }
  void Open(json empty) {
    if (open.empty()) {
      root = std::move(empty);
      open.push_back(&root);
      return;
    }
    json& top = *open.back();
    json* child = nullptr;
    if (top.is_array()) {
      top.push_back(std::move(empty));
      child = &top.back();
    } else {
      child = &(top[pendingKey] = std::move(empty));
    }
    open.push_back(child);
  }
};

RecordEncoder::RecordEncoder() : impl_(std::make_unique<Impl>()) {}
RecordEncoder::~RecordEncoder() = default;
void RecordEncoder::BeginMap() { impl_->Open(json::object()); }
void RecordEncoder::Key(std::string_view key) { impl_->pendingKey.assign(key); }
void RecordEncoder::BeginArray() { impl_->Open(json::array()); }
void RecordEncoder::End() { impl_->open.pop_back(); }
void RecordEncoder::Null() { impl_->Put(nullptr); }
void RecordEncoder::Bool(bool v) { impl_->Put(v); }
void RecordEncoder::Int(std::int64_t v) { impl_->Put(v); }
void RecordEncoder::UInt(std::uint64_t v) { impl_->Put(v); }
void RecordEncoder::Float(double v) { impl_->Put(v); }
void RecordEncoder::String(std::string_view v) { impl_->Put(std::string(v)); }
std::vector<std::uint8_t> RecordEncoder::Finish(std::string_view type) {
  return SerializeJson(type, std::move(impl_->root));
}

namespace {
const json& J(const void* node) { return *static_cast<const json*>(node); }
}  // namespace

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
std::int64_t RecordNode::AsInt() const { return J(node_).get<std::int64_t>(); }
std::uint64_t RecordNode::AsUInt() const { return J(node_).get<std::uint64_t>(); }
double RecordNode::AsFloat() const { return J(node_).get<double>(); }
const std::string& RecordNode::AsString() const { return J(node_).get_ref<const std::string&>(); }
std::size_t RecordNode::Size() const { return J(node_).size(); }
RecordNode RecordNode::operator[](std::size_t i) const { return RecordNode(&J(node_)[i]); }
std::optional<RecordNode> RecordNode::Find(std::string_view key) const {
  const json& n = J(node_);
  auto it = n.find(key);
  if (it == n.end()) return std::nullopt;
  return RecordNode(&*it);
}

std::vector<std::pair<std::string, RecordNode>> RecordNode::Entries() const {
  std::vector<std::pair<std::string, RecordNode>> out;
  for (auto it = J(node_).begin(); it != J(node_).end(); ++it) out.emplace_back(it.key(), RecordNode(&it.value()));
  return out;
}

struct RecordDocument::Impl {
  json data;
};

RecordDocument::RecordDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordDocument::RecordDocument(RecordDocument&&) noexcept = default;
RecordDocument::~RecordDocument() = default;
RecordDocument RecordDocument::Decode(std::span<const std::uint8_t> bytes, std::string_view type) {
  auto impl = std::make_unique<Impl>();
  impl->data = DeserializeJson(bytes, type);
  return RecordDocument(std::move(impl));
}
RecordNode RecordDocument::Root() const { return RecordNode(&impl_->data); }

void ThrowWrongField(const std::string& path, const char* wanted) {
  throw DamagedRecordError("field " + (path.empty() ? std::string("(the record)") : path) + " is not " + wanted);
}

}  // namespace sw::detail
