/*
 * Resolves content keys to files and logs the reason when one is refused. The file lookup decides;
 * the key is examined again only to word the message, and Printable keeps that message on one
 * line.
 */
#include "game/content/ContentPaths.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

std::optional<std::filesystem::path> ContentPaths::Resolve(const std::filesystem::path& contentDir, std::string_view key,
                                                           std::string_view namedBy) {
    auto file = engine::Files::ResolveInside(contentDir, key);
    // The order matters: an empty key and a NUL byte are named first, and whatever else was
    // refused is reported as leading outside.
    if (!file)
        engine::Log::Error("Content key '{}' named by {} {}; refused", Printable(key), namedBy,
                           key.empty()                                 ? "is empty"
                           : key.find('\0') != std::string_view::npos ? "holds a NUL byte"
                                                                       : "leads outside the content folder");
    return file;
}

std::optional<std::filesystem::path> ContentPaths::Resolve(std::string_view key, std::string_view namedBy) {
    return Resolve(engine::Application::contentPath(), key, namedBy);
}

std::string ContentPaths::Printable(std::string_view key) {
    constexpr size_t kMax = 160;
    std::string out;
    for (unsigned char ch : key.substr(0, kMax)) {
        // The backslash is escaped too, so literal text \x0a prints as \x5cx0a and differs from a
        // real newline.
        if (ch >= 0x20 && ch != 0x7f && ch != '\\') {
            out += char(ch);
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", ch);
        out += buf;
    }
    if (key.size() > kMax) out += "...";
    return out;
}
