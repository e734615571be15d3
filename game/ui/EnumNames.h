#pragma once
// Names of enumeration values, for the few places that turn table text into enum values
// (`GameTool::StrToEnum`) or count them (`MiscUtils::GetEnumCount`). C++ has no reflection, so an
// enumeration takes part by specialising EnumNames next to its definition (or next to its first
// user) with its values in declaration order:
//
//   template <> struct EnumNames<Fruit> {
//     static constexpr EnumEntry<Fruit> entries[] = {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}};
//   };
#include <span>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
struct EnumNames;  // primary left undefined: an enumeration without names is a compile error where named

namespace enum_names_detail {
template <class E, class = void>
struct HasNames : std::false_type {};
template <class E>
struct HasNames<E, std::void_t<decltype(EnumNames<E>::entries)>> : std::true_type {};
}  // namespace enum_names_detail

template <class E>
inline constexpr bool kHasEnumNames = enum_names_detail::HasNames<E>::value;

template <class E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
  return std::span<const EnumEntry<E>>(EnumNames<E>::entries);
}

// The name of a value; empty for a value that has none.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const auto& e : EnumEntries<E>())
    if (e.value == value) return e.name;
  return {};
}
