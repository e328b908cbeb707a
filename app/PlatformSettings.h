#pragma once
#include <optional>
#include <string>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Gallery.h"

// What --platform FILE says the player's device answers: gallery permission, system language,
// version text, handheld flag and hardware figures, privacy address, terms gate. Read before the
// engine starts (a bad file stops the run with nothing written), applied once it runs.
struct PlatformSettings {
    std::optional<engine::GalleryPermission> galleryPermission;
    std::optional<engine::GalleryPermission> galleryAnswer;  // what the player answers when asked
    std::optional<std::string> systemLanguage;              // a locale name: "de", "pt_BR.UTF-8"
    std::optional<std::string> versionText;
    engine::DeviceInfo::Facts device;

    // Reads the JSON file; on failure `error` names the key or the fault.
    static std::optional<PlatformSettings> Load(const std::string& file, std::string& error);
    static std::optional<PlatformSettings> Parse(const std::string& text, std::string& error);

    // Hands the answers to the platform services and the library.
    void Apply() const;
};
