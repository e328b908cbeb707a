#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/AreaCatalogData.h"
#include "game/content/CameraAreaData.h"

// One broken rule of the generated content: the key (or file) it concerns and what is wrong.
struct ContentViolation {
    std::string key;
    std::string what;
};

// Checks the generated content against every rule the game relies on: all keys the game can
// build resolve (visitor draws, area cameras and borders, pack/tattoo designs and outlines,
// palette entries, sound clips, language resources), camera arrays agree, every design's paths
// carry one transition trigger fewer than paths and none on the last, layers stay inside their
// design, every number read lies in the range the game can use, and the settings files of
// config/ are there. Returns the violations; none means the content is sound.
class ContentValidator {
public:
    struct Options {
        bool checkTemplates = false;  // also require the templates to be registered with the asset loader
    };
    static std::vector<ContentViolation> Run(const std::filesystem::path& contentDir, const Options& options);
    static std::vector<ContentViolation> Run(const std::filesystem::path& contentDir) { return Run(contentDir, Options{}); }
    // As the game sees it: registers the templates made from the content, then checks with them.
    static std::vector<ContentViolation> RunForGame(const std::filesystem::path& contentDir);
    // The framing rule of one area-camera asset: with the selection camera of each entry, the
    // area's centre and corners on the figure's skin project inside the frame, in front of the
    // camera, and no skin stands between them (for the final framing, as the visitor stands
    // turned in the area's final pose).
    static std::vector<ContentViolation> CheckFraming(const AreaCatalogData& areas, const CameraAreaData& asset, bool girl, bool finalPresentation,
                                                      const std::string& key);
};
