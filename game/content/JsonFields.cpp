/*
 * Turns a content file into parsed JSON and writes the log line of a failed load, the two steps
 * JsonFields::Load leaves out of its template.
 */
#include "game/content/JsonFields.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

std::optional<nlohmann::json> JsonFields::ReadFile(const std::filesystem::path& file, std::string& error) {
    auto text = engine::Files::Read(file, engine::FileKind::ContentJson);
    if (!text) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Exceptions are off, so a syntax error comes back as a discarded value.
    auto j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = "is not valid JSON";
        return std::nullopt;
    }
    return j;
}

void JsonFields::LogLoadFailure(const char* what, const std::filesystem::path& file, const std::string& error) {
    engine::Log::Error("{} {} {}", what, file.string(), error);
}
