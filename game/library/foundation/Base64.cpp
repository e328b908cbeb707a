/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Encoding looks
 * characters up by 6-bit value, while decoding goes back through range checks that must agree with
 * the alphabet's order. Decoding strips white space first, then checks length, padding and
 * characters as it goes, and yields the whole result or nothing.
 */
#include "game/library/foundation/Base64.h"

namespace ZelkoTools {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' too, so Decode has to deal with padding before it calls this.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Four characters for each started group of three: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    // One byte fills two characters: 0x4D splits into 19 and 16, giving "TQ==".
    if (rest == 1) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!clean.empty() && clean.back() == '=') ++pad;
    // Counted apart from the last character; "TQ=A" gets pad 1 and is refused below, as its '='
    // stands at k = 2, before 4 - 1.
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = clean[i + k];
            int d;
            if (c == '=') {
                // Padding only at the end of the last quantum.
                if (!last || k < 4 - pad) return std::nullopt;
                d = 0;
            } else {
                d = ValueOf(c);
                if (d < 0) return std::nullopt;
            }
            v = (v << 6) | uint32_t(d);
        }
        out.push_back(uint8_t(v >> 16));
        if (!last || pad < 2) out.push_back(uint8_t(v >> 8));
        if (!last || pad < 1) out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace ZelkoTools
