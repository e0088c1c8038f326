/*
 * Turns JSON text into a tree of nodes that know their own place, and checks kind and range when a
 * value is asked for. Read loads the file and passes its text to Parse, which lets the JSON
 * library drive DataTreeBuilder; each value or opening bracket adds one node under the innermost
 * open container. The first handler to return false ends the parse, and the message it left in
 * error becomes the DataError. Afterwards lookups walk the tree, and a failed one builds its
 * message from the document name and path stored in the node.
 */
#include "platform/storage/data_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace sw {

// ---- Nodes -----------------------------------------------------------------------------------

std::string DataNode::Where() const {
  std::string where = document_ ? *document_ : std::string("(data)");
  if (!path_.empty()) where += ": " + path_;
  return where;
}

void DataNode::Fail(std::string_view message) const { throw DataError(Where() + ": " + std::string(message)); }

std::string_view DataNode::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true or false";
    case Kind::Number: return "a number";
    case Kind::Text: return "text";
    case Kind::List: return "a list";
    case Kind::Map: return "a map";
  }
  return "?";
}

// KindName's words complete the sentence: Int on a text node says "wants a number, found text".
void DataNode::FailKind(Kind wanted) const {
  Fail("wants " + std::string(KindName(wanted)) + ", found " + std::string(KindName(kind_)));
}

const DataNode* DataNode::Find(std::string_view key) const {
  if (kind_ != Kind::Map) FailKind(Kind::Map);
  // keys_ and children_ run in step, so a key's position is also its child's index.
  auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? nullptr : &children_[static_cast<std::size_t>(it - keys_.begin())];
}

const DataNode& DataNode::operator[](std::string_view key) const {
  // Find throws by itself when this is not a map, so past this line the key is simply absent. Key
  // "spacing" under "layout" is reported as "layout.spacing", and at the root as "spacing".
  if (const DataNode* found = Find(key)) return *found;
  // Name the missing key where it would have been, so the line points at what to add.
  std::string missing = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  throw DataError((document_ ? *document_ : std::string("(data)")) + ": " + missing + ": missing");
}

const DataNode& DataNode::operator[](std::size_t index) const {
  if (kind_ != Kind::List) FailKind(Kind::List);
  if (index >= children_.size())
    Fail("wants at least " + std::to_string(index + 1) + " entries, has " + std::to_string(children_.size()));
  return children_[index];
}

const std::vector<std::string>& DataNode::Keys() const {
  if (kind_ != Kind::Map) FailKind(Kind::Map);
  return keys_;
}

bool DataNode::Bool() const {
  if (kind_ != Kind::Bool) FailKind(Kind::Bool);
  return bool_;
}

double DataNode::Number() const {
  if (kind_ != Kind::Number) FailKind(Kind::Number);
  return number_;
}

float DataNode::Float() const {
  double v = Number();
  // Checked before the cast, as converting a double beyond float's range is undefined. The negated
  // <= makes a NaN, which compares false, fail too.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) Fail("is out of range");
  return static_cast<float>(v);
}

int DataNode::Int() const {
  double v = Number();
  // Whole goes by value, not by spelling: 3.0 passes, 2.5 is refused.
  if (v != std::floor(v)) Fail("wants a whole number");
  if (v < static_cast<double>(std::numeric_limits<int>::min()) ||
      v > static_cast<double>(std::numeric_limits<int>::max()))
    Fail("is out of range");
  return static_cast<int>(v);
}

const std::string& DataNode::Text() const {
  if (kind_ != Kind::Text) FailKind(Kind::Text);
  return text_;
}

// ---- Parsing ---------------------------------------------------------------------------------

// Builds the tree straight from the parser's events, so every node gets its place as it is made
// and a repeated key is caught in the map that repeats it.
class DataTreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DataTreeBuilder(std::string_view name) : document_(std::make_shared<const std::string>(name)) {}

  DataNode root;
  std::string error;

  bool null() override { return Add(DataNode::Kind::Null) != nullptr; }
  bool boolean(bool v) override {
    DataNode* n = Add(DataNode::Kind::Bool);
    n->bool_ = v;
    return true;
  }
  bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Number(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Number(v); }
  bool string(string_t& v) override {
    DataNode* n = Add(DataNode::Kind::Text);
    n->text_ = std::move(v);
    return true;
  }
  bool binary(binary_t&) override { return Fail("binary data"); }
  bool start_object(std::size_t) override {
    open_.push_back(Add(DataNode::Kind::Map));
    return true;
  }
  bool key(string_t& k) override {
    DataNode* map = open_.back();
    // Checked before the value arrives, so the map never holds two entries for one key. An
    // accepted key then waits in key_ until Add uses it for the next value's path.
    if (std::find(map->keys_.begin(), map->keys_.end(), k) != map->keys_.end()) {
      std::string where = map->path_.empty() ? *document_ : *document_ + ": " + map->path_;
      error = where + ": key \"" + k + "\" appears twice";
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    open_.push_back(Add(DataNode::Kind::List));
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
    // The library's message carries line and column; its "[json.exception...]" tag says nothing more.
    std::string what = e.what();
    // Searching back from position 0 tests only the start of the message; the tag goes up to and
    // including its "] ", hence close + 2.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    error = *document_ + ": not JSON: " + what;
    return false;
  }

 private:
  bool Number(double v) {
    DataNode* n = Add(DataNode::Kind::Number);
    n->number_ = v;
    return true;
  }
  bool Fail(std::string_view what) {
    error = *document_ + ": " + std::string(what) + " is not allowed";
    return false;
  }

  /// The new node: the root, the next element of the open list, or the open map's entry for the
  /// last key. Only the innermost open container grows, so pointers to the outer ones stay valid.
  DataNode* Add(DataNode::Kind kind) {
    DataNode* n = nullptr;
    std::string path;
    if (open_.empty()) {
      n = &root;
    } else {
      DataNode* parent = open_.back();
      if (parent->kind_ == DataNode::Kind::List) {
        // The size before the new child is added is that child's index: the third element's path
        // ends in "[2]".
        path = parent->path_ + "[" + std::to_string(parent->children_.size()) + "]";
      } else {
        path = parent->path_.empty() ? key_ : parent->path_ + "." + key_;
        parent->keys_.push_back(key_);
      }
      // Growing the vector may move finished siblings, but nothing points at them: open_ holds
      // only containers not yet closed.
      parent->children_.emplace_back();
      n = &parent->children_.back();
    }
    n->kind_ = kind;
    // The nodes share one copy of the name, and a node copied out of the tree keeps it alive.
    n->document_ = document_;
    n->path_ = std::move(path);
    return n;
  }

  std::shared_ptr<const std::string> document_;
  std::vector<DataNode*> open_;
  std::string key_;
};

DataNode DataFile::Parse(std::string_view text, std::string_view name) {
  DataTreeBuilder builder(name);
  // Strict parsing makes anything but white space after the document an error.
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                      /*strict=*/true);
  // The builder's message names the place; the plain one covers a stop that left none.
  if (!ok) throw DataError(builder.error.empty() ? std::string(name) + ": not JSON" : builder.error);
  // A member is not moved implicitly on return, so without std::move the whole tree would be
  // copied.
  return std::move(builder.root);
}

DataNode DataFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot open: " + std::strerror(errno));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw DataError(file.string() + ": cannot read");
  return Parse(text, file.string());
}

}  // namespace sw
