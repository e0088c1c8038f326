#pragma once
// Structs filled from data files list their fields once, with SW_RECORD_FIELDS (record_fields.h),
// and ReadFields fills every listed field from the map entry of the same name:
//
//   struct CameraTuning {
//     Vector3 position{0};
//     float fieldOfView = 0;
//     SW_RECORD_FIELDS(position, fieldOfView)
//   };
//   CameraTuning camera;
//   ReadFields(DataFile::Read(file), camera);
//
// Unlike a save record, nothing is optional: a field the file lacks, an entry that no field names
// (a misspelt key, or a value nothing reads any more) and a value of the wrong kind all throw a
// DataError naming the file and the key. Keys that start with '#' are notes for whoever edits the
// file and are skipped.
//
// A field may be a bool, int, float, std::string, Vector2/3/4 (a list of 2, 3 or 4 numbers),
// another struct with a field list, or a std::vector of any of these. Another type gets a
// ReadData(const DataNode&, T&) overload in its own namespace, found by argument-dependent lookup.
// A struct may also have `void Check(const DataNode& node) const`, called after its fields are
// read, to refuse values out of their range with node.Fail(...).
#include "platform/core/math.h"
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

inline void ReadData(const DataNode& node, bool& value) { value = node.Bool(); }
inline void ReadData(const DataNode& node, int& value) { value = node.Int(); }
inline void ReadData(const DataNode& node, float& value) { value = node.Float(); }
inline void ReadData(const DataNode& node, std::string& value) { value = node.Text(); }

template <int N>
void ReadData(const DataNode& node, glm::vec<N, float, glm::defaultp>& value) {
  if (!node.IsList() || node.size() != static_cast<std::size_t>(N))
    node.Fail("wants a list of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) value[i] = node[static_cast<std::size_t>(i)].Float();
}

template <class T>
void ReadData(const DataNode& node, std::vector<T>& values);
template <class T>
requires IS_RECORD<T>
void ReadData(const DataNode& node, T& record);

/// Fills every field that T lists from the map node; see the top of this file.
template <class T>
void ReadFields(const DataNode& node, T& record) {
  static_assert(IS_RECORD<T>, "list the struct's fields with SW_RECORD_FIELDS");
  if (!node.IsMap()) node.Fail("wants a map, found " + std::string(DataNode::KindName(node.kind())));
  std::vector<std::string_view> named;
  T::VisitFields(record, [&](const char* name, auto& value) {
    ReadData(node[name], value);
    named.emplace_back(name);
  });
  for (const std::string& key : node.Keys())
    if (!key.starts_with('#') && std::find(named.begin(), named.end(), key) == named.end())
      node[key].Fail("unknown key");
  if constexpr (requires(const T& r) { r.Check(node); }) record.Check(node);
}

template <class T>
void ReadData(const DataNode& node, std::vector<T>& values) {
  if (!node.IsList()) node.Fail("wants a list, found " + std::string(DataNode::KindName(node.kind())));
  values.clear();
  values.resize(node.size());
  for (std::size_t i = 0; i < node.size(); ++i) ReadData(node[i], values[i]);
}

template <class T>
requires IS_RECORD<T>
void ReadData(const DataNode& node, T& record) { ReadFields(node, record); }

}  // namespace sw
