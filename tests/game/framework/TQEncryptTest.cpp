/*
 * Checks the cipher, its byte and text wrappers, and the Base64 coder beneath the text forms. The
 * word-level routine is held against fixed answers and against a separate reference implementation
 * in both directions. The byte-level tests then cover what is added around it: packing bytes into
 * words, a trailing length word, keys fixed to sixteen bytes, and refusal of data that doesn't
 * decrypt properly. Inputs come from fixed formulas, so each run sees the same bytes.
 */
#include "game/framework/TQEncrypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/Base64.h"

using Tanquil::TQEncrypt;
using Bytes = std::vector<uint8_t>;

namespace {

// Steps by 7 and wraps at 256, so values repeat only after 256 bytes: Seq(4) is 0, 7, 14, 21.
Bytes Seq(size_t n, uint8_t start = 0) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i * 7);
  return b;
}
std::string Hex(const Bytes& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (uint8_t x : b) s += {d[x >> 4], d[x & 15]};
  return s;
}

// The corrected Block TEA routine as Wheeler and Needham published it (one function, the sign of
// n choosing the direction), transcribed separately from the cipher under test.
#define REF_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))
// Works in place: n above 1 encrypts n words, n below -1 decrypts -n words, and anything between
// leaves the data alone. The macro reads y, z, sum, p, e and key from this scope, so they must be
// current before each use.
void RefBtea(uint32_t* v, int n, const uint32_t key[4]) {
  uint32_t y, z, sum;
  unsigned p, rounds, e;
  if (n > 1) {
    // Short blocks get more rounds: 2 words take 6 + 26 = 32, and 20 words take 6 + 2 = 8.
    rounds = 6 + 52 / n;
    sum = 0;
    z = v[n - 1];
    do {
      sum += 0x9e3779b9;
      e = (sum >> 2) & 3;
      for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
        y = v[p + 1];
        z = v[p] += REF_MX;
      }
      // The last word's right neighbour wraps round to the first, which this round has already
      // changed. The loop leaves p at n - 1, the index the macro needs here.
      y = v[0];
      z = v[n - 1] += REF_MX;
    } while (--rounds);
  } else if (n < -1) {
    n = -n;
    rounds = 6 + 52 / n;
    // Starts from the sum encryption ended with, modulo 2^32, and counts down to undo the rounds
    // in reverse.
    sum = rounds * 0x9e3779b9;
    y = v[0];
    do {
      e = (sum >> 2) & 3;
      // Runs from the last word to the first, so each word sees the same neighbours as when it was
      // encrypted. It ends with p at 0, ready for the first word below.
      for (p = n - 1; p > 0; p--) {
        z = v[p - 1];
        y = v[p] -= REF_MX;
      }
      z = v[n - 1];
      y = v[0] -= REF_MX;
      sum -= 0x9e3779b9;
    } while (--rounds);
  }
}
#undef REF_MX

TEST(TQEncryptTest, KnownAnswers) {
  // All-zero key and block: the widely quoted XXTEA test vector.
  std::vector<uint32_t> zero{0, 0};
  TQEncrypt::EncryptWords(zero, {0, 0, 0, 0});
  EXPECT_EQ(zero, (std::vector<uint32_t>{0x053704ab, 0x575d8c80}));

  // Computed with a separate script implementation of the published routine.
  std::vector<uint32_t> three{0x01234567, 0x89abcdef, 0xfedcba98};
  TQEncrypt::EncryptWords(three, {0x00112233, 0x44556677, 0x8899aabb, 0xccddeeff});
  EXPECT_EQ(three, (std::vector<uint32_t>{0x6d601d05, 0x17b6001e, 0x9547b398}));

  struct Case {
    std::string data, key, hex, base64;
  };
  // The 13 bytes of "Hello, world!" fill four words after padding, and the length word makes five,
  // hence 20 bytes or 40 hex digits.
  const Case cases[] = {
      {"Hello, world!", "TQConfigKey123", "9c7136022234e61621fa29f9ed525631a4c8ad7a", "nHE2AiI05hYh+in57VJWMaTIrXo="},
      {"x", "", "fbc8b0798eebd5c3", "+8iweY7r1cM="},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Hex(TQEncrypt::Encrypt(k.data, k.key)), k.hex) << k.data;
    EXPECT_EQ(TQEncrypt::EncryptToBase64String(k.data, k.key), k.base64) << k.data;
    EXPECT_EQ(TQEncrypt::DecryptBase64StringToString(k.base64, k.key), k.data);
  }
  Bytes data(40), key(40);
  for (size_t i = 0; i < 40; ++i) data[i] = static_cast<uint8_t>(i), key[i] = static_cast<uint8_t>(100 + i);
  EXPECT_EQ(Hex(TQEncrypt::Encrypt(data, key)),
            "aab287ab7138ef420629b80525bcb244732e32793ab0e0db7abc14325a7ba2426e2cc33248f7208133c97401");
}

TEST(TQEncryptTest, MatchesThePublishedRoutineBothWays) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  // Starts at one word, which both routines must leave unchanged. The reference is decrypted
  // alongside, and the last check compares with the untouched input, so agreeing on a wrong answer
  // isn't enough.
  for (int n = 1; n <= 20; ++n) {
    std::vector<uint32_t> v(n);
    uint32_t key[4] = {next(), next(), next(), next()};
    for (auto& w : v) w = next();
    std::vector<uint32_t> ref = v;
    std::vector<uint32_t> ours = v;
    RefBtea(ref.data(), n, key);
    TQEncrypt::EncryptWords(ours, {key[0], key[1], key[2], key[3]});
    EXPECT_EQ(ours, ref) << n << " words";
    RefBtea(ref.data(), -n, key);
    TQEncrypt::DecryptWords(ours, {key[0], key[1], key[2], key[3]});
    EXPECT_EQ(ours, ref) << n << " words";
    EXPECT_EQ(ours, v) << n << " words";
  }
}

TEST(TQEncryptTest, CiphertextCarriesALengthWord) {
  // Data is rounded up to whole words and one word is added: 5 bytes become 8 + 4 = 12. Empty
  // input stays empty and gets no length word.
  const std::pair<size_t, size_t> sizes[] = {{0, 0}, {1, 8}, {3, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}};
  for (auto [in, out] : sizes) EXPECT_EQ(TQEncrypt::Encrypt(Seq(in), "k").size(), out) << in << " bytes";
}

TEST(TQEncryptTest, RoundTripsForEveryKeyLength) {
  // The key lengths lie on both sides of sixteen bytes, and the data lengths include whole and
  // partial last words.
  for (size_t keyLen : {0u, 1u, 15u, 16u, 40u})
    for (size_t len : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 13u, 100u, 1000u}) {
      Bytes key = Seq(keyLen, 3), data = Seq(len, 11);
      auto back = TQEncrypt::Decrypt(TQEncrypt::Encrypt(data, key), key);
      ASSERT_TRUE(back.has_value()) << keyLen << "-byte key, " << len << " bytes";
      EXPECT_EQ(*back, data) << keyLen << "-byte key, " << len << " bytes";
    }
  EXPECT_EQ(TQEncrypt::Decrypt(Bytes{}, "key"), Bytes{});  // empty passes through
}

// Bytes past the sixteenth are ignored and shorter keys are filled with zeros, so keys that differ
// only in those respects give the same ciphertext.
TEST(TQEncryptTest, KeysAreFixedToSixteenBytes) {
  Bytes data = Seq(33);
  Bytes longKey = Seq(20, 1), cut(longKey.begin(), longKey.begin() + 16);
  EXPECT_EQ(TQEncrypt::Encrypt(data, longKey), TQEncrypt::Encrypt(data, cut));
  Bytes shortKey = Seq(10, 1), padded = shortKey;
  padded.resize(16, 0);
  EXPECT_EQ(TQEncrypt::Encrypt(data, shortKey), TQEncrypt::Encrypt(data, padded));
  // A text key is its UTF-8 bytes.
  std::string k = "ключ";
  EXPECT_EQ(TQEncrypt::Encrypt(data, k), TQEncrypt::Encrypt(data, Bytes(k.begin(), k.end())));
}

TEST(TQEncryptTest, WrongKeyOrDamagedBytesGiveNoValue) {
  for (size_t len : {1u, 4u, 5u, 20u, 64u, 500u}) {
    Bytes c = TQEncrypt::Encrypt(Seq(len), "right key");
    EXPECT_FALSE(TQEncrypt::Decrypt(c, "wrong key").has_value()) << len;
    // The string form reports failure as an empty string, while Decrypt reports it as no value.
    EXPECT_EQ(TQEncrypt::DecryptToString(c, "wrong key"), "") << len;
    Bytes flipped = c;
    flipped[0] ^= 1;
    EXPECT_FALSE(TQEncrypt::Decrypt(flipped, "right key").has_value()) << len;
    Bytes truncated(c.begin(), c.end() - 1);  // zero-padded back to whole words
    EXPECT_FALSE(TQEncrypt::Decrypt(truncated, "right key").has_value()) << len;
  }
}

TEST(TQEncryptTest, LengthWordMustFitTheWords) {
  struct Case {
    uint32_t m;
    bool ok;
  };
  // Two words: one data word, so 1..4 bytes.
  const Case cases[] = {{0, false}, {1, true}, {4, true}, {5, false}, {0xFFFFFFFFu, false}, {0x80000004u, false}};
  for (auto k : cases) {
    // The low byte comes first, so this word unpacks to 1, 2, 3, 4, and a length of 1 keeps just
    // the 1.
    std::vector<uint32_t> w{0x04030201, k.m};
    auto b = TQEncrypt::ToByteArray(w, true);
    EXPECT_EQ(b.has_value(), k.ok) << k.m;
    if (b) {
      const Bytes all{1, 2, 3, 4};
      EXPECT_EQ(*b, Bytes(all.begin(), all.begin() + k.m));
    }
  }
}

TEST(TQEncryptTest, TextFormsRoundTripUtf8) {
  const std::string text = "广告配置 — config «ads» ✓ 🎮";
  std::string b64 = TQEncrypt::EncryptToBase64String(text, "TQConfigKey123");
  EXPECT_EQ(TQEncrypt::DecryptBase64StringToString(b64, "TQConfigKey123"), text);
  Bytes c = TQEncrypt::Encrypt(text, "TQConfigKey123");
  EXPECT_EQ(TQEncrypt::DecryptToString(c, "TQConfigKey123"), text);
  EXPECT_EQ(TQEncrypt::DecryptBase64StringToString("not base64!", "TQConfigKey123"), "");
  EXPECT_FALSE(TQEncrypt::DecryptBase64String("not base64!", "TQConfigKey123").has_value());
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {"\xff\xfe\xfd", "//79"}};
  for (const auto& [plain, enc] : cases) {
    Bytes b(plain.begin(), plain.end());
    EXPECT_EQ(Tanquil::Base64::Encode(b), enc);
    EXPECT_EQ(Tanquil::Base64::Decode(enc), b) << enc;
  }
  // Line breaks are skipped wherever they fall, so wrapped text decodes as one piece.
  EXPECT_EQ(Tanquil::Base64::Decode("Zm9v\r\nYmFy\n"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(Base64Test, RejectsInvalidText) {
  // Besides bad lengths, misplaced padding and foreign characters, unused bits must be zero: in
  // "Zh==" the h is 33, whose low four bits are 0001, whereas the g of "Zg==" is 32 and leaves
  // them clear.
  for (const char* bad : {"Zg=", "Zm9", "Zg==Zg==", "Z===", "=Zg=", "Zh==", "Zm9=", "Zm9v!", "Zm-v", "Zg=x"})
    EXPECT_FALSE(Tanquil::Base64::Decode(bad).has_value()) << bad;
}

}  // namespace
