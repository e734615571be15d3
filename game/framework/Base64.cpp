/*
 * Converts bytes to padded Base64 text and back, with both directions driven by one alphabet
 * string. The decoding table is derived from that string at compile time, so the two cannot drift
 * apart. Decode first maps characters to values and drops whitespace, then checks and unpacks
 * groups of four.
 */
#include "game/framework/Base64.h"

#include <array>

namespace Tanquil::Base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Markers are negative so that a sign test separates them from the values 0 to 63.
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  t['='] = kPad;
  t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
  return t;
}
constexpr auto kTable = MakeTable();
}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The absent low bytes stay zero, so the unused bits of the last character are zero, as Decode
    // requires.
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
  // Gather the significant characters' values first; padding is kept as kPad.
  std::vector<int8_t> sym;
  sym.reserve(text.size());
  for (char c : text) {
    // Plain char may be signed; without the cast, bytes above 127 would index before the table.
    int8_t v = kTable[static_cast<uint8_t>(c)];
    if (v == kSpace) continue;
    if (v == kBad) return std::nullopt;
    sym.push_back(v);
  }
  if (sym.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(sym.size() / 4 * 3);
  for (size_t q = 0; q < sym.size(); q += 4) {
    bool last = q + 4 == sym.size();
    int8_t a = sym[q], b = sym[q + 1], c = sym[q + 2], d = sym[q + 3];
    if (a < 0 || b < 0) return std::nullopt;
    int pads = (c == kPad) + (d == kPad);
    if (pads > 0 && !last) return std::nullopt;       // padding only ends the text
    if (c == kPad && d != kPad) return std::nullopt;  // "xx=y"
    uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c < 0 ? 0 : c) << 6) | uint32_t(d < 0 ? 0 : d);
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (pads == 2) {
      // Two characters hold 12 bits but only 8 are data: "QQ==" gives v = 0x410000 and passes,
      // "QR==" gives 0x411000 and is refused.
      if (v & 0xFFFF) return std::nullopt;  // stray bits after the last byte
      continue;
    }
    out.push_back(static_cast<uint8_t>(v >> 8));
    if (pads == 1) {
      if (v & 0xFF) return std::nullopt;
      continue;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace Tanquil::Base64
