/*
 * Meshes the parts of one visitor figure and writes each to a file under the content directory, at
 * the path that Key builds.
 */
#include "FigureModels.h"

#include <stdexcept>

#include "Vocabulary.h"
#include "game/content/FigureShape.h"

std::string FigureModels::Key(bool girl, const std::string& part) {
    return std::string(ContentRoots::Game) + "Models/Visitor/" + (girl ? "Girl/" : "Boy/") + part + ".mesh";
}

void FigureModels::Generate(const std::string& kind, const std::filesystem::path& contentDir) {
    if (kind != "Girl" && kind != "Boy") throw std::runtime_error("figures: the kind is Girl or Boy, not \"" + kind + "\"");
    const bool girl = kind == "Girl";
    for (const auto& part : figure::Parts(girl)) {
        const figure::MeshData mesh = figure::MeshPart(part, girl);
        // An empty mesh stops the run before its file is written; files of earlier parts stay in
        // place.
        if (mesh.vertexCount() == 0) throw std::runtime_error("figures: the part " + part.name + " meshed to nothing");
        if (!figure::WriteMeshFile(contentDir / Key(girl, part.name), mesh))
            throw std::runtime_error("figures: cannot write " + (contentDir / Key(girl, part.name)).string());
    }
}
