#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZelkoTools {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // Nothing for text that is not Base64 (bad character, length or padding); white space is
    // skipped, as common decoders do.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace ZelkoTools
