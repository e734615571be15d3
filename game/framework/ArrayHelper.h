#pragma once
// Array helpers that take a predicate or a key function. They accept any random-access range
// (std::vector, std::array, a span, a plain array). Handlers are called again for every
// comparison (keys are not cached), so they should be cheap and free of side effects.
#include <cmath>
#include <compare>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/framework/CallBack.h"

class ArrayHelper {
public:
  template <class T>
  using FindHandler = Tanquil::Delegate<bool(const T&)>;
  template <class T, class TKey>
  using SelectHandler = Tanquil::Delegate<TKey(const T&)>;

  // Natural ordering of keys: -1, 0 or 1. Floating-point NaN orders before every number and equals
  // itself, so sorting by a key that may be NaN stays well defined.
  template <class K>
  static int CompareKeys(const K& a, const K& b) {
    if constexpr (std::is_floating_point_v<K>) {
      bool na = std::isnan(a), nb = std::isnan(b);
      if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    }
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
  }

  // The first element for which `handler` is true; a value-initialised T (null, 0) if none.
  template <class Range, class H, class T = std::ranges::range_value_t<const Range&>>
  static T Find(const Range& array, H&& handler) {
    for (const auto& x : array)
      if (handler(x)) return x;
    return T{};
  }

  // The matching elements in order; no value (the "null" array) when none matches, so callers
  // can tell "nothing found" from a found, empty selection the same way the game's code does.
  template <class Range, class H, class T = std::ranges::range_value_t<const Range&>>
  static std::optional<std::vector<T>> FindAll(const Range& array, H&& handler) {
    std::vector<T> out;
    for (const auto& x : array)
      if (handler(x)) out.push_back(x);
    if (out.empty()) return std::nullopt;
    return out;
  }

  template <class Range, class H, class T = std::ranges::range_value_t<const Range&>>
  static auto Select(const Range& array, H&& handler) {
    using K = std::decay_t<std::invoke_result_t<H&, const T&>>;
    std::vector<K> out;
    out.reserve(std::ranges::size(array));
    for (const auto& x : array) out.push_back(handler(x));
    return out;
  }

  // The earliest element with the greatest key. An empty array gives a value-initialised T.
  template <class Range, class H, class T = std::ranges::range_value_t<const Range&>>
  static T Max(const Range& array, H&& handler) {
    return Extreme<T>(array, handler, 1);
  }
  // The earliest element with the least key. An empty array gives a value-initialised T.
  template <class Range, class H, class T = std::ranges::range_value_t<const Range&>>
  static T Min(const Range& array, H&& handler) {
    return Extreme<T>(array, handler, -1);
  }

  // In-place exchange sort, ascending by key: for each i and each later j, swap when key(i) >
  // key(j). Not stable.
  template <class Range, class H>
  static void OrderBy(Range& array, H&& handler) {
    ExchangeSort(array, handler, 1);
  }
  // The same, descending: swap when key(i) < key(j).
  template <class Range, class H>
  static void OrderByDescending(Range& array, H&& handler) {
    ExchangeSort(array, handler, -1);
  }

private:
  template <class T, class Range, class H>
  static T Extreme(const Range& array, H& handler, int sign) {
    const size_t n = std::ranges::size(array);
    if (n == 0) return T{};
    auto first = std::ranges::begin(array);
    size_t best = 0;
    for (size_t i = 1; i < n; ++i)
      if (CompareKeys(handler(first[i]), handler(first[best])) == sign) best = i;
    return first[best];
  }
  template <class Range, class H>
  static void ExchangeSort(Range& array, H& handler, int sign) {
    using std::swap;
    const size_t n = std::ranges::size(array);
    auto first = std::ranges::begin(array);
    for (size_t i = 0; i + 1 < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (CompareKeys(handler(first[i]), handler(first[j])) == sign) swap(first[i], first[j]);
  }
};
