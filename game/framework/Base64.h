#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tanquil::Base64 {

std::string Encode(std::span<const uint8_t> bytes);

// Decodes padded standard Base64. Whitespace (space, tab, CR, LF) between characters is skipped,
// as text assets and pasted values often carry line breaks. Anything else that is not a valid
// encoding — a foreign character, a length that is not a multiple of four, padding in the middle
// or non-zero bits after the last character — gives no value.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace Tanquil::Base64
