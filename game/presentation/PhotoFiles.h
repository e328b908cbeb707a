#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the level photos live: "Tattoo_" + level number + ".png" in the data folder.
class PhotoFiles {
public:
    struct Entry {
        int number = 0;
        std::filesystem::path path;
    };

    static std::string FileName(int number);
    static std::filesystem::path PathOf(int number);
    // The level number of a photo file name, or nothing for any other name ("Tattoo_abc.png",
    // "Tattoo_.png", "Tattoo_07.png", "tattoo_1.png", a number too large).
    static std::optional<int> NumberOf(const std::string& fileName);
    // The regular files of `folder` named like photos, in ascending number order. A missing or
    // unreadable folder gives none.
    static std::vector<Entry> List(const std::filesystem::path& folder);
    // Whether a file starts as a PNG picture of some size does (its signature and header), read
    // without decoding it; the pixels may still turn out to be damaged.
    static bool LooksLikePicture(const std::filesystem::path& file);
};
