/*
 * Maps level numbers to photo file names and back, lists the photos of a folder and checks a
 * file's first bytes. FileName and NumberOf share the same prefix and suffix, so for a positive
 * number NumberOf gives back what FileName was given.
 */
#include "game/presentation/PhotoFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {
constexpr std::string_view kPrefix = "Tattoo_";
constexpr std::string_view kSuffix = ".png";
}  // namespace

std::string PhotoFiles::FileName(int number) {
    return std::string(kPrefix) + std::to_string(number) + std::string(kSuffix);
}

std::filesystem::path PhotoFiles::PathOf(int number) {
    return engine::Application::persistentDataPath() / FileName(number);
}

std::optional<int> PhotoFiles::NumberOf(const std::string& name) {
    // Leaves at least one character between prefix and suffix, which the read of *first below
    // relies on. "Tattoo_12.png" has 13 characters against 7 + 4 = 11, so two digits remain.
    if (name.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return std::nullopt;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size() - kSuffix.size();
    // Only the names the game writes: decimal digits without sign or leading zero.
    if (*first == '0' || !std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // A number too large for int comes back from from_chars as an error and is refused.
    if (ec != std::errc() || end != last || value <= 0) return std::nullopt;
    return value;
}

std::vector<PhotoFiles::Entry> PhotoFiles::List(const std::filesystem::path& folder) {
    std::vector<Entry> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) return out;
    // The error_code form of increment does not throw; if reading fails midway, the entries found
    // so far are still returned.
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const auto& entry = *it;
        auto number = NumberOf(entry.path().filename().string());
        if (!number) continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) {
            engine::Log::Warning("Album: '{}' is named like a photo but is not a file; skipped",
                                 entry.path().filename().string());
            continue;
        }
        out.push_back({*number, entry.path()});
    }
    // Directory order is unspecified, and sorting by number puts 2 before 10, which sorting by
    // name would not.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return out;
}

bool PhotoFiles::LooksLikePicture(const std::filesystem::path& file) {
    // Signature, the header chunk's length (13) and type, then its width and height.
    constexpr std::string_view kStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // 16 bytes of fixed start plus two 4-byte dimensions; a shorter file fails the read.
    std::array<char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head.data(), head.size())) return false;
    if (std::string_view(head.data(), kStart.size()) != kStart) return false;
    auto dimension = [&](size_t at) {
        uint32_t v = 0;
        // Big-endian: the bytes 00 00 04 38 give 1080. The unsigned cast keeps bytes above 127
        // from turning negative.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return dimension(16) > 0 && dimension(20) > 0;
}
