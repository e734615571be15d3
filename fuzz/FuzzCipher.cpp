// The cipher's input: any bytes decrypt to a value or to none, never past their end; whatever is
// encrypted decrypts to itself. The first byte picks the key length.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/framework/TQEncrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Tanquil::TQEncrypt;
  if (size == 0) return 0;
  const size_t keyLen = std::min<size_t>(data[0] % 24, size - 1);
  const std::span<const uint8_t> key(data + 1, keyLen);
  const std::span<const uint8_t> input(data + 1 + keyLen, size - 1 - keyLen);
  (void)TQEncrypt::Decrypt(input, key);
  (void)TQEncrypt::DecryptBase64String(rrfuzz::Text(input.data(), input.size()), key);
  const TQEncrypt::Bytes sealed = TQEncrypt::Encrypt(input, key);
  const std::optional<TQEncrypt::Bytes> opened = TQEncrypt::Decrypt(sealed, key);
  if (!opened || !std::equal(opened->begin(), opened->end(), input.begin(), input.end())) std::abort();
  return 0;
}
