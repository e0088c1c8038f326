#pragma once
// Read-only data files (tuning values and other authored data): a JSON document as a tree of
// numbers, text, bools, lists and maps in the engine's own types.
//
// Every node knows where it sits ("data/coil.json: rotation.increaseCurve[2]"). A lookup that
// finds nothing, or a value of another kind than asked for, throws a DataError that names that
// place, so a damaged file stops with a line saying which file and which key. A key that appears
// twice in one map is damage too: the file would have two homes for one value.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataNode {
 public:
  enum class Kind { Null, Bool, Number, Text, List, Map };

  Kind kind() const { return kind_; }
  bool IsMap() const { return kind_ == Kind::Map; }
  bool IsList() const { return kind_ == Kind::List; }
  /// The document's name, then the keys and indices from the root: "data/coil.json: layout.spacing".
  std::string Where() const;
  /// Throws a DataError "<where>: <message>".
  [[noreturn]] void Fail(std::string_view message) const;

  /// A map's entry; throws when this is not a map or has no such key.
  const DataNode& operator[](std::string_view key) const;
  /// A map's entry, or null when the map has no such key; throws when this is not a map.
  const DataNode* Find(std::string_view key) const;
  /// A list's element; throws when this is not a list or the index is past its end.
  const DataNode& operator[](std::size_t index) const;
  /// Entries of a list or a map; 0 for anything else.
  std::size_t size() const { return children_.size(); }
  /// A map's keys in the order of the file; throws when this is not a map.
  const std::vector<std::string>& Keys() const;

  bool Bool() const;
  double Number() const;
  /// A number within the range of a float.
  float Float() const;
  /// A whole number within the range of an int.
  int Int() const;
  const std::string& Text() const;

  /// The kind's name as errors say it ("a number", "a map", ...).
  static std::string_view KindName(Kind kind);

 private:
  friend class DataTreeBuilder;
  [[noreturn]] void FailKind(Kind wanted) const;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<std::string> keys_;  // a map's keys, one per child
  std::vector<DataNode> children_;
  std::shared_ptr<const std::string> document_;
  std::string path_;
};

class DataFile {
 public:
  /// The whole file as a tree named by the file's path; throws DataError naming the file when it
  /// is missing, unreadable or not one JSON document.
  static DataNode Read(const std::filesystem::path& file);
  /// The text as a tree; name is how errors name the document.
  static DataNode Parse(std::string_view text, std::string_view name);
};

}  // namespace sw
