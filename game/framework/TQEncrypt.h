#pragma once
// XXTEA (Corrected Block TEA) over whole byte arrays, with the byte count appended as a last word
// before encryption so that decryption restores the exact length, plus text and Base64 forms.
// Texts are UTF-8 (std::string holds UTF-8 bytes, so no conversion is needed); text keys are their
// UTF-8 bytes, fixed to 16 bytes like byte keys.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tanquil {

class TQEncrypt {
public:
  using Bytes = std::vector<uint8_t>;
  using Key = std::array<uint8_t, 16>;
  static constexpr uint32_t delta = 0x9E3779B9u;

  TQEncrypt() = delete;

  // Ciphertext of 4 × (ceil(n / 4) + 1) bytes; an empty input comes back empty.
  static Bytes Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
  static Bytes Encrypt(std::string_view data, std::span<const uint8_t> key);
  static Bytes Encrypt(std::span<const uint8_t> data, std::string_view key);
  static Bytes Encrypt(std::string_view data, std::string_view key);

  static std::string EncryptToBase64String(std::span<const uint8_t> data, std::span<const uint8_t> key);
  static std::string EncryptToBase64String(std::string_view data, std::span<const uint8_t> key);
  static std::string EncryptToBase64String(std::span<const uint8_t> data, std::string_view key);
  static std::string EncryptToBase64String(std::string_view data, std::string_view key);

  // The plain bytes, or no value when the length word does not fit the ciphertext (wrong key,
  // damaged or truncated bytes). An empty input comes back empty.
  static std::optional<Bytes> Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
  static std::optional<Bytes> Decrypt(std::span<const uint8_t> data, std::string_view key);

  // No value also when the text is not valid Base64.
  static std::optional<Bytes> DecryptBase64String(std::string_view base64, std::span<const uint8_t> key);
  static std::optional<Bytes> DecryptBase64String(std::string_view base64, std::string_view key);

  // Text forms: an empty string when decryption fails. Callers that must tell a failure from an
  // encrypted empty text use Decrypt (every shipped configuration asset is non-empty).
  static std::string DecryptToString(std::span<const uint8_t> data, std::span<const uint8_t> key);
  static std::string DecryptToString(std::span<const uint8_t> data, std::string_view key);
  static std::string DecryptBase64StringToString(std::string_view base64, std::span<const uint8_t> key);
  static std::string DecryptBase64StringToString(std::string_view base64, std::string_view key);

  // --- building blocks --------------------------------------------------------------------------
  // Exactly 16 bytes: shorter keys are zero-filled at the end, longer ones cut.
  static Key FixKey(std::span<const uint8_t> key);
  // Little-endian packing; with includeLength one more word holding the byte count.
  static std::vector<uint32_t> ToUInt32Array(std::span<const uint8_t> data, bool includeLength);
  // Unpacking; with includeLength the last word gives the byte count, and a count that does not
  // fit the words gives no value.
  static std::optional<Bytes> ToByteArray(std::span<const uint32_t> words, bool includeLength);
  // XXTEA in place; fewer than two words are left as they are.
  static void EncryptWords(std::span<uint32_t> v, const std::array<uint32_t, 4>& k);
  static void DecryptWords(std::span<uint32_t> v, const std::array<uint32_t, 4>& k);

private:
  static std::array<uint32_t, 4> KeyWords(std::span<const uint8_t> key);
};

}  // namespace Tanquil
