#pragma once
// Records list their stored fields once, and the record serialiser (record_serializer.h) walks
// that list; no record names the encoding.
//
//   struct CustomColor {
//     float r = 0, g = 0, b = 0;
//     SW_RECORD_FIELDS(r, g, b)
//   };
//
// The stored name of a field is its member name. Where a stored name must differ from the member
// (names fixed by files already in players' hands), write the visitor by hand:
//
//   template <class Self, class V>
//   static void VisitFields(Self& self, V&& field) { field("levelNumber", self.level); }
//
// A field may be a number, bool, std::string, another record, or a std::vector of any of these.
// Loading keeps the default of a field the file does not carry and ignores names it does not know,
// so a record can grow fields without breaking older files.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace sw {

/// True for types that list their fields with SW_RECORD_FIELDS (or a hand-written VisitFields).
template <class T, class = void>
struct HasRecordFields : std::false_type {};
template <class T>
struct HasRecordFields<T, std::void_t<decltype(T::VisitFields(std::declval<T&>(), [](const char*, auto&) {}))>>
    : std::true_type {};
template <class T>
inline constexpr bool IS_RECORD = HasRecordFields<T>::value;

}  // namespace sw

#define SW_RF_EXPAND(x) x
#define SW_RF_F(f) field(#f, self.f);
#define SW_RF_1(a) SW_RF_F(a)
#define SW_RF_2(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_1(__VA_ARGS__))
#define SW_RF_3(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_2(__VA_ARGS__))
#define SW_RF_4(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_3(__VA_ARGS__))
#define SW_RF_5(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_4(__VA_ARGS__))
#define SW_RF_6(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_5(__VA_ARGS__))
#define SW_RF_7(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_6(__VA_ARGS__))
#define SW_RF_8(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_7(__VA_ARGS__))
#define SW_RF_9(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_8(__VA_ARGS__))
#define SW_RF_10(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_9(__VA_ARGS__))
#define SW_RF_11(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_10(__VA_ARGS__))
#define SW_RF_12(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_11(__VA_ARGS__))
#define SW_RF_13(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_12(__VA_ARGS__))
#define SW_RF_14(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_13(__VA_ARGS__))
#define SW_RF_15(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_14(__VA_ARGS__))
#define SW_RF_16(a, ...) SW_RF_F(a) SW_RF_EXPAND(SW_RF_15(__VA_ARGS__))
#define SW_RF_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, NAME, ...) NAME

/// Lists a record's stored fields, in stored order (up to 16).
#define SW_RECORD_FIELDS(...)                                                                                  \
  template <class Self, class V>                                                                               \
  static void VisitFields(Self& self, V&& field) {                                                             \
    SW_RF_EXPAND(SW_RF_PICK(__VA_ARGS__, SW_RF_16, SW_RF_15, SW_RF_14, SW_RF_13, SW_RF_12, SW_RF_11, SW_RF_10, \
                            SW_RF_9, SW_RF_8, SW_RF_7, SW_RF_6, SW_RF_5, SW_RF_4, SW_RF_3, SW_RF_2,            \
                            SW_RF_1)(__VA_ARGS__))                                                             \
  }
