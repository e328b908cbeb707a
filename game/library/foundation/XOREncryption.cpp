/*
 * Turns text into Base64 of its XORed bytes and back; both directions share Encode, since XOR with
 * the same key undoes itself.
 */
#include "game/library/foundation/XOREncryption.h"

#include "game/library/foundation/Base64.h"
#include "game/library/foundation/Guid.h"

namespace ZelkoTools {

const std::string& XOREncryption::SessionKey() {
    static const std::string key = Guid::NewGuidText();
    return key;
}

std::vector<uint8_t>& XOREncryption::Encode(std::vector<uint8_t>& bytes, const std::string& key) {
    if (key.empty()) return bytes;
    size_t k = 0;
    for (auto& b : bytes) {
        b ^= static_cast<uint8_t>(key[k]);
        // Wraps the key: with "abc" the fourth byte uses 'a' again.
        if (++k == key.size()) k = 0;
    }
    return bytes;
}

std::string XOREncryption::Encrypt(const std::string& value, const std::string& key) {
    // "Hi" with key "K" becomes the bytes 03 22 (hex) before Base64.
    std::vector<uint8_t> bytes(value.begin(), value.end());
    return Base64::Encode(Encode(bytes, key));
}

std::optional<std::string> XOREncryption::TryDecrypt(const std::string& value, const std::string& key) {
    auto bytes = Base64::Decode(value);
    // Undecodable Base64 is the one failure reported; a different key yields different bytes, not
    // nullopt.
    if (!bytes) return std::nullopt;
    Encode(*bytes, key);
    return std::string(bytes->begin(), bytes->end());
}

std::string XOREncryption::Decrypt(const std::string& value, const std::string& key) {
    return TryDecrypt(value, key).value_or(std::string());
}

}  // namespace ZelkoTools
