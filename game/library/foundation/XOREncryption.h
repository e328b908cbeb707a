#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZelkoTools {

// Repeating-key XOR over UTF-8 bytes, carried as Base64 text. It only keeps values from casual
// editing in the preference store; it is not a cipher to trust with secrets.
class XOREncryption {
public:
    // A new identifier text made on first use; nothing reads it.
    static const std::string& SessionKey();

    static std::string Encrypt(const std::string& value, const std::string& key);
    // An empty text when `value` is not Base64 (TryDecrypt tells that apart from an empty value).
    static std::string Decrypt(const std::string& value, const std::string& key);
    static std::optional<std::string> TryDecrypt(const std::string& value, const std::string& key);

private:
    // XORs byte i with key byte (i mod key length), in place; an empty key leaves the bytes as
    // they are.
    static std::vector<uint8_t>& Encode(std::vector<uint8_t>& bytes, const std::string& key);
};

}  // namespace ZelkoTools
