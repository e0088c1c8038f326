#pragma once
// The walk between a record's fields (record_fields.h) and its stored tree. The tree and its
// encoding are the storage layer's own (record_codec.cpp); this interface speaks only of maps,
// arrays, numbers, texts and booleans.
//
// What each field type becomes: numbers, enums (their underlying number), bools and std::string
// as themselves; std::vector and std::array as arrays; std::optional as its value or null;
// std::map with text keys as a map, with other keys as an array of [key, value] pairs; records as
// maps of their fields.
#include "platform/storage/record_error.h"
#include "platform/storage/record_fields.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sw::detail {

/// Builds one record's tree, value by value, in walk order.
class RecordEncoder {
 public:
  RecordEncoder();
  ~RecordEncoder();
  RecordEncoder(const RecordEncoder&) = delete;
  RecordEncoder& operator=(const RecordEncoder&) = delete;

  void BeginMap();
  /// The key of the next value in the open map.
  void Key(std::string_view key);
  void BeginArray();
  /// Closes the innermost open map or array.
  void End();
  void Null();
  void Bool(bool v);
  void Int(std::int64_t v);
  void UInt(std::uint64_t v);
  void Float(double v);
  void String(std::string_view v);

  /// The typed record's bytes (see record_serializer.h).
  std::vector<std::uint8_t> Finish(std::string_view type);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// A read-only view of one node of a decoded tree; valid while its RecordDocument lives.
class RecordNode {
 public:
  enum class Kind { Null, Bool, Int, UInt, Float, String, Array, Map, Other };
  Kind kind() const;
  bool AsBool() const;
  std::int64_t AsInt() const;
  std::uint64_t AsUInt() const;
  double AsFloat() const;
  const std::string& AsString() const;
  /// Items of an array, entries of a map.
  std::size_t Size() const;
  RecordNode operator[](std::size_t i) const;
  std::optional<RecordNode> Find(std::string_view key) const;
  /// The entries of a map, in stored order.
  std::vector<std::pair<std::string, RecordNode>> Entries() const;

 private:
  friend class RecordDocument;
  explicit RecordNode(const void* node) : node_(node) {}
  const void* node_;
};

/// The decoded data of one typed record.
class RecordDocument {
 public:
  /// Throws InvalidCastError for a record of another type, DamagedRecordError for bytes that are
  /// no record.
  static RecordDocument Decode(std::span<const std::uint8_t> bytes, std::string_view type);
  RecordDocument(RecordDocument&&) noexcept;
  ~RecordDocument();
  RecordNode Root() const;

 private:
  struct Impl;
  explicit RecordDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
void Encode(RecordEncoder& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    Encode(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    out.UInt(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.Float(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.String(value);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    out.BeginArray();
    for (const auto& item : value) Encode(out, item);
    out.End();
  } else if constexpr (IsOptional<T>::value) {
    if (value)
      Encode(out, *value);
    else
      out.Null();
  } else if constexpr (IsMap<T>::value) {
    if constexpr (std::is_same_v<typename T::key_type, std::string>) {
      out.BeginMap();
      for (const auto& [k, v] : value) {
        out.Key(k);
        Encode(out, v);
      }
      out.End();
    } else {
      out.BeginArray();
      for (const auto& [k, v] : value) {
        out.BeginArray();
        Encode(out, k);
        Encode(out, v);
        out.End();
      }
      out.End();
    }
  } else {
    static_assert(IS_RECORD<T>, "a stored field must be a number, bool, text, container or record");
    out.BeginMap();
    T::VisitFields(value, [&out](const char* name, const auto& field) {
      out.Key(name);
      Encode(out, field);
    });
    out.End();
  }
}

[[noreturn]] void ThrowWrongField(const std::string& path, const char* wanted);

template <class T>
void Decode(const RecordNode& in, T& value, const std::string& path) {
  using K = RecordNode::Kind;
  const K kind = in.kind();
  if constexpr (std::is_same_v<T, bool>) {
    if (kind != K::Bool) ThrowWrongField(path, "a boolean");
    value = in.AsBool();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Decode(in, raw, path);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    // Whole numbers only, and only those the field can hold: a converted out-of-range value
    // would be undefined behaviour.
    using L = std::numeric_limits<T>;
    if (kind == K::Int) {
      const std::int64_t v = in.AsInt();
      if constexpr (std::is_signed_v<T>) {
        if (v < static_cast<std::int64_t>(L::min()) || v > static_cast<std::int64_t>(L::max()))
          ThrowWrongField(path, "a number in range");
      } else {
        if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(L::max()))
          ThrowWrongField(path, "a number in range");
      }
      value = static_cast<T>(v);
    } else if (kind == K::UInt) {
      const std::uint64_t v = in.AsUInt();
      if (v > static_cast<std::uint64_t>(L::max())) ThrowWrongField(path, "a number in range");
      value = static_cast<T>(v);
    } else if (kind == K::Float) {
      const double v = in.AsFloat();
      if (!(v == std::floor(v)) || v < static_cast<double>(L::min()) || v > static_cast<double>(L::max()))
        ThrowWrongField(path, "a whole number in range");
      value = static_cast<T>(v);
    } else {
      ThrowWrongField(path, "a number");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    if (kind == K::Float)
      v = in.AsFloat();
    else if (kind == K::Int)
      v = static_cast<double>(in.AsInt());
    else if (kind == K::UInt)
      v = static_cast<double>(in.AsUInt());
    else
      ThrowWrongField(path, "a number");
    value = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (kind != K::String) ThrowWrongField(path, "a text");
    value = in.AsString();
  } else if constexpr (IsVector<T>::value) {
    if (kind != K::Array) ThrowWrongField(path, "an array");
    value.clear();
    value.resize(in.Size());
    for (std::size_t i = 0; i < value.size(); ++i) Decode(in[i], value[i], path + "[" + std::to_string(i) + "]");
  } else if constexpr (IsStdArray<T>::value) {
    if (kind != K::Array || in.Size() != value.size()) ThrowWrongField(path, "an array of its size");
    for (std::size_t i = 0; i < value.size(); ++i) Decode(in[i], value[i], path + "[" + std::to_string(i) + "]");
  } else if constexpr (IsOptional<T>::value) {
    if (kind == K::Null) {
      value.reset();
    } else {
      typename T::value_type inner{};
      Decode(in, inner, path);
      value = std::move(inner);
    }
  } else if constexpr (IsMap<T>::value) {
    value.clear();
    if constexpr (std::is_same_v<typename T::key_type, std::string>) {
      if (kind != K::Map) ThrowWrongField(path, "a map");
      for (const auto& [k, node] : in.Entries()) {
        typename T::mapped_type v{};
        Decode(node, v, path + "." + k);
        value[k] = std::move(v);
      }
    } else {
      if (kind != K::Array) ThrowWrongField(path, "an array of pairs");
      for (std::size_t i = 0; i < in.Size(); ++i) {
        const RecordNode pair = in[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (pair.kind() != K::Array || pair.Size() != 2) ThrowWrongField(at, "a [key, value] pair");
        typename T::key_type k{};
        typename T::mapped_type v{};
        Decode(pair[0], k, at);
        Decode(pair[1], v, at);
        value[k] = std::move(v);
      }
    }
  } else {
    static_assert(IS_RECORD<T>, "a stored field must be a number, bool, text, container or record");
    if (kind != K::Map) ThrowWrongField(path, "a map");
    // A field the stored map lacks keeps its default; names the record does not know are skipped.
    T::VisitFields(value, [&in, &path](const char* name, auto& field) {
      if (auto node = in.Find(name)) Decode(*node, field, path.empty() ? std::string(name) : path + "." + name);
    });
  }
}

}  // namespace sw::detail
