#pragma once
// Names of enumeration values, for the few places that turn table text into enum values
// (`GameTool::StrToEnum`) or count them (`MiscUtils::GetEnumCount`). C++ has no reflection, so an
// enumeration takes part in one of two ways:
//
//  - a table: specialise EnumNames with its values in declaration order
//      template <> struct EnumNames<Fruit> {
//        static constexpr EnumEntry<Fruit> entries[] = {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}};
//      };
//  - two functions next to the type, found by argument-dependent lookup (AudioSoundType does this):
//      std::string_view EnumToName(Fruit);              // "" for a number that is no value
//      bool EnumFromName(std::string_view, Fruit& out);  // names exactly, or a decimal value
//    Such an enumeration is taken to number its values from 0 without gaps.
#include <charconv>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
struct EnumNames;  // primary left undefined

namespace enum_names_detail {
template <class E, class = void>
struct HasTable : std::false_type {};
template <class E>
struct HasTable<E, std::void_t<decltype(EnumNames<E>::entries)>> : std::true_type {};

template <class E, class = void>
struct HasAdl : std::false_type {};
template <class E>
struct HasAdl<E, std::void_t<decltype(EnumToName(std::declval<E>())),
                             decltype(EnumFromName(std::declval<std::string_view>(), std::declval<E&>()))>>
    : std::true_type {};
}  // namespace enum_names_detail

template <class E>
inline constexpr bool kHasEnumNames = enum_names_detail::HasTable<E>::value || enum_names_detail::HasAdl<E>::value;

// The name of a value; empty for a value that has none.
template <class E>
constexpr std::string_view EnumName(E value) {
  if constexpr (enum_names_detail::HasTable<E>::value) {
    for (const auto& e : EnumNames<E>::entries)
      if (e.value == value) return e.name;
    return {};
  } else {
    return EnumToName(value);
  }
}

// The value named exactly `text`, or the value with the decimal number `text`; nullopt otherwise.
template <class E>
std::optional<E> EnumParse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if constexpr (enum_names_detail::HasTable<E>::value) {
    for (const auto& e : EnumNames<E>::entries)
      if (e.name == text) return e.value;
    using U = std::underlying_type_t<E>;
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    U n{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) return static_cast<E>(n);
    return std::nullopt;
  } else {
    E out{};
    if (EnumFromName(text, out)) return out;
    return std::nullopt;
  }
}

// Number of named values.
template <class E>
constexpr int EnumCount() {
  if constexpr (enum_names_detail::HasTable<E>::value) {
    return static_cast<int>(std::size(EnumNames<E>::entries));
  } else {
    int n = 0;
    while (!EnumToName(static_cast<E>(n)).empty()) ++n;
    return n;
  }
}
