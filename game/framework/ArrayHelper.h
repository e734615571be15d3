#pragma once
// Array helpers that take a predicate or a key function. Handlers are called again for every
// comparison (keys are not cached), so they should be cheap and free of side effects.
#include <cmath>
#include <compare>
#include <optional>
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
  template <class T, class H>
  static T Find(const std::vector<T>& array, H&& handler) {
    for (const auto& x : array)
      if (handler(x)) return x;
    return T{};
  }

  // The matching elements in order; no value (the "null" array) when none matches, so callers
  // can tell "nothing found" from a found, empty selection the same way the game's code does.
  template <class T, class H>
  static std::optional<std::vector<T>> FindAll(const std::vector<T>& array, H&& handler) {
    std::vector<T> out;
    for (const auto& x : array)
      if (handler(x)) out.push_back(x);
    if (out.empty()) return std::nullopt;
    return out;
  }

  template <class T, class H>
  static auto Select(const std::vector<T>& array, H&& handler) {
    using K = std::decay_t<std::invoke_result_t<H&, const T&>>;
    std::vector<K> out;
    out.reserve(array.size());
    for (const auto& x : array) out.push_back(handler(x));
    return out;
  }

  // The earliest element with the greatest key. An empty array gives a value-initialised T.
  template <class T, class H>
  static T Max(const std::vector<T>& array, H&& handler) {
    return Extreme(array, handler, 1);
  }
  // The earliest element with the least key. An empty array gives a value-initialised T.
  template <class T, class H>
  static T Min(const std::vector<T>& array, H&& handler) {
    return Extreme(array, handler, -1);
  }

  // In-place exchange sort, ascending by key: for each i and each later j, swap when key(i) >
  // key(j). Not stable.
  template <class T, class H>
  static void OrderBy(std::vector<T>& array, H&& handler) {
    ExchangeSort(array, handler, 1);
  }
  // The same, descending: swap when key(i) < key(j).
  template <class T, class H>
  static void OrderByDescending(std::vector<T>& array, H&& handler) {
    ExchangeSort(array, handler, -1);
  }

private:
  template <class T, class H>
  static T Extreme(const std::vector<T>& array, H& handler, int sign) {
    if (array.empty()) return T{};
    size_t best = 0;
    for (size_t i = 1; i < array.size(); ++i)
      if (CompareKeys(handler(array[i]), handler(array[best])) == sign) best = i;
    return array[best];
  }
  template <class T, class H>
  static void ExchangeSort(std::vector<T>& array, H& handler, int sign) {
    using std::swap;
    for (size_t i = 0; i + 1 < array.size(); ++i)
      for (size_t j = i + 1; j < array.size(); ++j)
        if (CompareKeys(handler(array[i]), handler(array[j])) == sign) swap(array[i], array[j]);
  }
};
