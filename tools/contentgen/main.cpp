// The content generator: turns the sources under content/ into the files the game loads.
// Each mode writes one output group, so the build runs the groups in parallel and reruns only
// the groups whose sources changed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AreaSheet.h"
#include "Catalog.h"
#include "ContactSheet.h"
#include "Design.h"
#include "FigureModels.h"
#include "JsonSource.h"
#include "Sounds.h"
#include "VisitorTextures.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that main can pass it on as the exit code, distinct from the 1 used when generation
// throws.
int Usage() {
    std::fprintf(stderr,
                 "usage: contentgen <mode> <args...> <content-dir> [--stamp FILE]\n"
                 "  design <design.json> <content-dir>            one tattoo design's pictures and data\n"
                 "  catalog <content-src-dir> <content-dir>        packs, palette, cameras, areas and borders\n"
                 "  locales <content-src-dir> <content-dir>        the language resources\n"
                 "  visitors <visitors.json> <group> <content-dir> one group of visitor textures\n"
                 "  sounds <sounds.json> <content-dir>             the sound clips and the music loop\n"
                 "  figures <Girl|Boy> <content-dir>               the visitor figure's meshes\n"
                 "  contact-sheet <content-src-dir> <content-dir> <out.png>\n"
                 "  area-sheet <content-dir> <out.png>             every body area through its selection camera\n");
    return 2;
}

// Rewrites the stamp file, creating its parent folders first. Truncating and writing again renews
// the modification time even though the text is the same. An empty path means no stamp was
// requested.
void Touch(const std::string& stamp) {
    if (stamp.empty()) return;
    fs::create_directories(fs::path(stamp).parent_path());
    std::ofstream(stamp, std::ios::trunc) << "ok\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string stamp;
    // Takes the option out wherever it stands, so the modes below see only their own arguments.
    // Testing i + 1 against the size ensures a value follows the flag and avoids the unsigned
    // wraparound that size() - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--stamp") {
            stamp = args[i + 1];
            // Removes flag and value together: "design a.json out --stamp s" shrinks from five
            // entries to three, which the size check below expects. The erase shifts later
            // elements, and the loop stops at this first match.
            args.erase(args.begin() + i, args.begin() + i + 2);
            break;
        }
    if (args.empty()) return Usage();
    const std::string mode = args[0];
    try {
        // The size includes the mode itself, so 3 means two further arguments. A known mode with
        // the wrong count falls through to the usage text.
        if (mode == "design" && args.size() == 3) {
            Design::Load(args[1]).Write(args[2]);
        } else if (mode == "catalog" && args.size() == 3) {
            Catalog::Generate(args[1], args[2]);
        } else if (mode == "locales" && args.size() == 3) {
            Catalog::GenerateLocales(args[1], args[2]);
        } else if (mode == "visitors" && args.size() == 4) {
            VisitorTextures::Generate(args[1], args[2], args[3]);
        } else if (mode == "figures" && args.size() == 3) {
            // Here args[1] is the figure's name, Girl or Boy, rather than a source path.
            FigureModels::Generate(args[1], args[2]);
        } else if (mode == "sounds" && args.size() == 3) {
            Sounds::Generate(args[1], args[2]);
        } else if (mode == "area-sheet" && args.size() == 3) {
            // The content directory comes first in this mode, and the last argument is the picture
            // to write.
            AreaSheet::Generate(args[1], args[2]);
        } else if (mode == "contact-sheet" && args.size() == 4) {
            ContactSheet::Generate(args[1], args[2], args[3]);
        } else {
            // Leaves before Touch, so a bad command line never renews the stamp.
            return Usage();
        }
    } catch (const SourceError& e) {
        // Source errors print their message alone, whereas the handler below puts the tool and
        // mode in front.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen %s: %s\n", mode.c_str(), e.what());
        return 1;
    }
    // Reached only when the chosen generator returned without throwing. After a failure the old
    // stamp keeps its time, so a build that compares times still sees the group as out of date.
    Touch(stamp);
    return 0;
}
