/*
 * Turns bytes into XXTEA ciphertext and back, with optional Base64 and text forms around that
 * core. Encryption packs the data into 32-bit words plus a length word, mixes them in place and
 * unpacks every word; decryption runs the same steps backwards and lets the length word decide
 * whether the result is accepted. The overloads taking text only view it as bytes and forward, so
 * equal bytes give equal results in either form. No state is kept between calls.
 */
#include "game/framework/TQEncrypt.h"

#include <algorithm>

#include "game/framework/Base64.h"

namespace Tanquil {

namespace {
// The span borrows the characters without copying, so it is valid only while the underlying string
// lives.
std::span<const uint8_t> AsBytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Mixing term for word p from its neighbours y (next) and z (previous). Both directions must
// compute it identically, since decryption subtracts exactly what encryption added.
inline uint32_t MX(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const std::array<uint32_t, 4>& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}
}  // namespace

TQEncrypt::Key TQEncrypt::FixKey(std::span<const uint8_t> key) {
  Key fixed{};
  std::copy_n(key.begin(), std::min<size_t>(key.size(), fixed.size()), fixed.begin());
  return fixed;
}

std::array<uint32_t, 4> TQEncrypt::KeyWords(std::span<const uint8_t> key) {
  Key fixed = FixKey(key);
  std::array<uint32_t, 4> k{};
  // Byte i lands in word i / 4, lowest byte first: byte 5 goes to k[1], shifted left by 8.
  for (size_t i = 0; i < 16; ++i) k[i / 4] |= uint32_t{fixed[i]} << (8 * (i % 4));
  return k;
}

std::vector<uint32_t> TQEncrypt::ToUInt32Array(std::span<const uint8_t> data, bool includeLength) {
  // Rounds up to whole words: 5 bytes need 2 words, and the unused high bytes of the last one stay
  // zero.
  size_t n = (data.size() + 3) / 4;
  std::vector<uint32_t> words(includeLength ? n + 1 : n, 0);
  for (size_t i = 0; i < data.size(); ++i) words[i / 4] |= uint32_t{data[i]} << (8 * (i % 4));
  if (includeLength) words[n] = static_cast<uint32_t>(data.size());
  return words;
}

std::optional<TQEncrypt::Bytes> TQEncrypt::ToByteArray(std::span<const uint32_t> words, bool includeLength) {
  size_t n = words.size() * 4;
  if (includeLength) {
    // Read as signed so a wild length word cannot pass as a huge count.
    int64_t m = static_cast<int32_t>(words.empty() ? 0u : words.back());
    int64_t w = static_cast<int64_t>(words.size());
    // Padding is at most 3 bytes, so w words including the length word can only hold 4w-7 to 4w-4
    // bytes; for 3 words that is 5 to 8.
    if (words.empty() || m < 0 || m < 4 * w - 7 || m > 4 * w - 4) return std::nullopt;
    n = static_cast<size_t>(m);
  }
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
  return out;
}

void TQEncrypt::EncryptWords(std::span<uint32_t> v, const std::array<uint32_t, 4>& k) {
  const size_t n = v.size();
  if (n < 2) return;
  // Shorter inputs get more rounds: 2 words give 32, 3 words give 23, and more than 52 words give
  // 6.
  uint32_t q = 6 + static_cast<uint32_t>(52 / n);
  uint32_t z = v[n - 1], y = 0, sum = 0;
  while (q-- > 0) {
    sum += delta;
    uint32_t e = (sum >> 2) & 3;
    uint32_t p = 0;
    for (; p < n - 1; ++p) {
      y = v[p + 1];
      // z keeps the new value of v[p], so each word's change feeds into the next one.
      z = v[p] += MX(sum, y, z, p, e, k);
    }
    // The last word wraps round to v[0], which this round has already changed; p is n - 1 here.
    y = v[0];
    z = v[n - 1] += MX(sum, y, z, p, e, k);
  }
}

void TQEncrypt::DecryptWords(std::span<uint32_t> v, const std::array<uint32_t, 4>& k) {
  const size_t n = v.size();
  if (n < 2) return;
  uint32_t q = 6 + static_cast<uint32_t>(52 / n);
  // Starts at the sum encryption ended with, modulo 2^32. As delta is odd, subtracting it reaches
  // zero after exactly q rounds, which ends the loop.
  uint32_t sum = q * delta, y = v[0], z = 0;
  while (sum != 0) {
    uint32_t e = (sum >> 2) & 3;
    uint32_t p = static_cast<uint32_t>(n - 1);
    // Words are undone last to first, so v[p - 1] still holds the encrypted value that was used
    // when v[p] was mixed.
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= MX(sum, y, z, p, e, k);
    }
    z = v[n - 1];
    y = v[0] -= MX(sum, y, z, 0, e, k);
    sum -= delta;
  }
}

TQEncrypt::Bytes TQEncrypt::Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
  if (data.empty()) return {};
  std::vector<uint32_t> v = ToUInt32Array(data, true);
  EncryptWords(v, KeyWords(key));
  // Without a length check ToByteArray always returns a value, so the dereference holds.
  return *ToByteArray(v, false);
}
TQEncrypt::Bytes TQEncrypt::Encrypt(std::string_view data, std::span<const uint8_t> key) {
  return Encrypt(AsBytes(data), key);
}
TQEncrypt::Bytes TQEncrypt::Encrypt(std::span<const uint8_t> data, std::string_view key) {
  return Encrypt(data, AsBytes(key));
}
TQEncrypt::Bytes TQEncrypt::Encrypt(std::string_view data, std::string_view key) {
  return Encrypt(AsBytes(data), AsBytes(key));
}

std::string TQEncrypt::EncryptToBase64String(std::span<const uint8_t> data, std::span<const uint8_t> key) {
  return Base64::Encode(Encrypt(data, key));
}
std::string TQEncrypt::EncryptToBase64String(std::string_view data, std::span<const uint8_t> key) {
  return Base64::Encode(Encrypt(AsBytes(data), key));
}
std::string TQEncrypt::EncryptToBase64String(std::span<const uint8_t> data, std::string_view key) {
  return Base64::Encode(Encrypt(data, AsBytes(key)));
}
std::string TQEncrypt::EncryptToBase64String(std::string_view data, std::string_view key) {
  return Base64::Encode(Encrypt(AsBytes(data), AsBytes(key)));
}

std::optional<TQEncrypt::Bytes> TQEncrypt::Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
  if (data.empty()) return Bytes{};
  // A length that is not a multiple of 4 is zero-padded to whole words (and then almost surely
  // fails the length check).
  std::vector<uint32_t> v = ToUInt32Array(data, false);
  DecryptWords(v, KeyWords(key));
  return ToByteArray(v, true);
}
std::optional<TQEncrypt::Bytes> TQEncrypt::Decrypt(std::span<const uint8_t> data, std::string_view key) {
  return Decrypt(data, AsBytes(key));
}

std::optional<TQEncrypt::Bytes> TQEncrypt::DecryptBase64String(std::string_view base64, std::span<const uint8_t> key) {
  auto bytes = Base64::Decode(base64);
  // Undecodable Base64 and a rejected length both come back as no value, so the caller cannot tell
  // them apart.
  if (!bytes) return std::nullopt;
  return Decrypt(*bytes, key);
}
std::optional<TQEncrypt::Bytes> TQEncrypt::DecryptBase64String(std::string_view base64, std::string_view key) {
  return DecryptBase64String(base64, AsBytes(key));
}

namespace {
std::string ToText(const std::optional<TQEncrypt::Bytes>& b) {
  // Copies by range, so zero bytes inside the text are kept.
  return b ? std::string(b->begin(), b->end()) : std::string();
}
}  // namespace

std::string TQEncrypt::DecryptToString(std::span<const uint8_t> data, std::span<const uint8_t> key) {
  return ToText(Decrypt(data, key));
}
std::string TQEncrypt::DecryptToString(std::span<const uint8_t> data, std::string_view key) {
  return ToText(Decrypt(data, AsBytes(key)));
}
std::string TQEncrypt::DecryptBase64StringToString(std::string_view base64, std::span<const uint8_t> key) {
  return ToText(DecryptBase64String(base64, key));
}
std::string TQEncrypt::DecryptBase64StringToString(std::string_view base64, std::string_view key) {
  return ToText(DecryptBase64String(base64, AsBytes(key)));
}

}  // namespace Tanquil
