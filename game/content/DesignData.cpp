/*
 * Turns the JSON text of a tattoo design into a checked DesignData and answers small questions
 * about the result. LoadFile reads and parses the text and hands the tree to FromJson, which fills
 * the object field by field in one pass. Wrong shapes leave at once by exception, while one
 * ContentNumbers object goes along with the numeric reads and gives its verdict at the end. A
 * caller gets a filled design or nothing, with the reason in the error string or the log.
 */
#include "game/content/DesignData.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/content/ContentNumbers.h"
#include "game/content/JsonFields.h"

namespace {

using nlohmann::json;
using F = JsonFields;

// What a design can hold and the stages can draw with: a picture of at most 8192 pixels a side,
// a world width of 0.1 mm to 10 m, design-unit coordinates within a generous margin of the picture.
constexpr int kMaxSide = 8192;
constexpr double kMaxCoordinate = 1e5;
// The largest mask area accepted is 8192 * 8192 = 67,108,864 pixels, which fits even a 32-bit
// long, so the casts to long below cannot overflow.
constexpr double kMaxPixels = double(kMaxSide) * kMaxSide;

// The index is appended to the name, so the second number of a path's fourth point is read under
// the name "points[3][1]".
engine::Vector2 Vec(ContentNumbers& n, const json& v, std::string_view name) {
    if (!v.is_array() || v.size() != 2) throw F::Bad("a point is not [x, y]");
    const std::string s(name);
    return {n.FloatValue(v[0], s + "[0]", -kMaxCoordinate, kMaxCoordinate), n.FloatValue(v[1], s + "[1]", -kMaxCoordinate, kMaxCoordinate)};
}

}  // namespace

// `error` is written only on failure; on success it keeps what the caller put there. The local
// design is built up step by step and dropped whole when an exception ends the pass.
std::optional<DesignData> DesignData::FromJson(const json& j, std::string& error) {
    try {
        ContentNumbers n;
        DesignData d;
        d.id = F::Str(j, "id");
        d.title = F::Str(j, "title");
        const json& size = F::Arr(j, "size");
        if (size.size() != 2) throw F::Bad("\"size\" is not [w, h]");
        d.width = n.WholeValue(size[0], "size[0]", 1, kMaxSide);
        d.height = n.WholeValue(size[1], "size[1]", 1, kMaxSide);
        d.worldSize = n.Float(j, "worldSize", 1e-4, 10.0);
        d.lineWidth = n.Float(j, "lineWidth", 0.01, kMaxSide);
        const json& dbl = F::Need(j, "double");
        if (!dbl.is_boolean()) throw F::Bad("\"double\" is not true or false");
        d.isDouble = dbl.get<bool>();
        const json& paths = F::Arr(j, "paths");
        for (size_t i = 0; i < paths.size(); ++i) {
            const json& p = paths[i];
            // Held in a named variable although nothing reads it: a temporary would be gone at the
            // end of this statement, before the reads of this path. The same holds for the other
            // In results below.
            auto in = n.In("paths", i);
            Path path;
            const json& points = F::Arr(p, "points");
            // Two points are the least that make a segment. The message counts from one, so
            // paths[0] is reported as path 1.
            if (points.size() < 2) throw F::Bad("path " + std::to_string(i + 1) + " has fewer than two points");
            for (size_t k = 0; k < points.size(); ++k) path.points.push_back(Vec(n, points[k], "points[" + std::to_string(k) + "]"));
            // The limit is 100 times the largest coordinate, 1e7, because a winding path can be
            // far longer than the picture is wide.
            path.length = n.Float(p, "length", 0.0, kMaxCoordinate * 100);
            path.closed = F::Need(p, "closed").is_boolean() && p["closed"].get<bool>();
            const json& triggers = F::Arr(p, "triggers");
            for (size_t k = 0; k < triggers.size(); ++k) {
                const json& t = triggers[k];
                auto at = n.In("triggers", k);
                Trigger tr;
                tr.t = n.Float(t, "t", 0.0, 1.0);  // a share of the path's length
                tr.op = F::Str(t, "op");
                // Only a "radius" trigger needs a width; for other operations the field is not
                // read and stays 0.
                if (tr.op == "radius") tr.width = n.Float(t, "width", 0.01, kMaxSide);
                path.triggers.push_back(tr);
            }
            d.paths.push_back(std::move(path));
        }
        const json& layers = F::Arr(j, "layers");
        for (size_t i = 0; i < layers.size(); ++i) {
            const json& l = layers[i];
            auto in = n.In("layers", i);
            Layer L;
            L.mask = F::Str(l, "mask");
            L.share = n.Float(l, "share", 0.01, 1.0);
            L.ink = F::Str(l, "ink");
            // Read as a real number and then cut to a whole one, so 1200.7 becomes 1200.
            L.area = static_cast<long>(n.Real(l, "area", 0, kMaxPixels));
            const json& b = F::Arr(l, "bounds");
            if (b.size() != 4) throw F::Bad("\"bounds\" is not [x0, y0, x1, y1]");
            for (size_t k = 0; k < 4; ++k)
                L.bounds[k] = n.FloatValue(b[k], "bounds[" + std::to_string(k) + "]", -kMaxCoordinate, kMaxCoordinate);
            L.start = Vec(n, F::Need(l, "start"), "start");
            for (const auto& s : F::Arr(l, "sketches")) {
                if (!s.is_string()) throw F::Bad("a sketch is not a key");
                L.sketches.push_back(s.get<std::string>());
            }
            const json& parts = F::Arr(l, "parts");
            // The stages paint a double tattoo's layer as exactly two parts.
            if (!parts.empty() && parts.size() != 2) throw F::Bad("layer " + std::to_string(i + 1) + " has " + std::to_string(parts.size()) + " parts; a layer has none or two");
            for (size_t k = 0; k < parts.size(); ++k) {
                auto at = n.In("parts", k);
                L.parts.push_back({F::Str(parts[k], "mask"), static_cast<long>(n.Real(parts[k], "area", 0, kMaxPixels))});
            }
            d.layers.push_back(std::move(L));
        }
        for (const auto& o : F::Arr(j, "outline")) {
            if (!o.is_string()) throw F::Bad("an outline is not a key");
            d.outline.push_back(o.get<std::string>());
        }
        d.sketch = F::Str(j, "sketch");
        d.stencil = F::Str(j, "stencil");
        // Has to follow the last numeric read, so that the verdict covers the numbers of the whole
        // design before it is handed out.
        n.Verdict();
        return d;
    } catch (const F::Bad& e) {
        // Bad comes from the shape checks above; the JSON library's own exceptions, such as a
        // wrong type in get, are caught separately below. Both end in an empty result.
        error = e.what();
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::shared_ptr<DesignData> DesignData::LoadFile(const std::filesystem::path& file) {
    auto text = engine::Files::Read(file, engine::FileKind::ContentJson);
    if (!text) {
        engine::Log::Error("Tattoo design {} cannot be read", file.string());
        return nullptr;
    }
    // With the third argument false, bad text gives a discarded value instead of an exception. The
    // preset error text then serves that case, and FromJson replaces it when the text parses but
    // the content is wrong.
    auto j = json::parse(*text, nullptr, false);
    std::string error = "not valid JSON";
    std::optional<DesignData> d;
    if (!j.is_discarded()) d = FromJson(j, error);
    if (!d) {
        engine::Log::Error("Tattoo design {} is malformed: {}", file.string(), error);
        return nullptr;
    }
    return std::make_shared<DesignData>(std::move(*d));
}

// Each comparison adds 0 or 1, so triggers of other kinds leave the count unchanged.
int DesignData::TransitionCount() const {
    int n = 0;
    for (const auto& p : paths)
        for (const auto& t : p.triggers) n += t.op == "transition";
    return n;
}

engine::Vector2 DesignData::ToLocal(engine::Vector2 q) const {
    // Both axes share the scale taken from the width, which keeps the picture's proportions. With
    // 800 x 600 units and worldSize 0.16, k is 0.0002 and the corner (0, 0) maps to (-0.08, 0.06).
    // A width of 0 sends all points to the origin.
    const float k = width > 0 ? worldSize / static_cast<float>(width) : 0.0f;
    return {(q.x - width * 0.5f) * k, (height * 0.5f - q.y) * k};
}
