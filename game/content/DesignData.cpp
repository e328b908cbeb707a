#include "game/content/DesignData.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

using nlohmann::json;

// Reading helpers that throw a short reason, turned into `error` by FromJson.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& Need(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw Bad(std::string("missing \"") + key + "\"");
    return j[key];
}
std::string Str(const json& j, const char* key) {
    const json& v = Need(j, key);
    if (!v.is_string()) throw Bad(std::string("\"") + key + "\" is not a string");
    return v.get<std::string>();
}
double Num(const json& j, const char* key) {
    const json& v = Need(j, key);
    if (!v.is_number()) throw Bad(std::string("\"") + key + "\" is not a number");
    return v.get<double>();
}
const json& Arr(const json& j, const char* key) {
    const json& v = Need(j, key);
    if (!v.is_array()) throw Bad(std::string("\"") + key + "\" is not a list");
    return v;
}
engine::Vector2 Vec(const json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) throw Bad("a point is not [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

std::optional<DesignData> DesignData::FromJson(const json& j, std::string& error) {
    try {
        DesignData d;
        d.id = Str(j, "id");
        d.title = Str(j, "title");
        const json& size = Arr(j, "size");
        if (size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer()) throw Bad("\"size\" is not [w, h]");
        d.width = size[0].get<int>();
        d.height = size[1].get<int>();
        d.worldSize = static_cast<float>(Num(j, "worldSize"));
        d.lineWidth = static_cast<float>(Num(j, "lineWidth"));
        const json& dbl = Need(j, "double");
        if (!dbl.is_boolean()) throw Bad("\"double\" is not true or false");
        d.isDouble = dbl.get<bool>();
        for (const auto& p : Arr(j, "paths")) {
            Path path;
            for (const auto& q : Arr(p, "points")) path.points.push_back(Vec(q));
            path.length = static_cast<float>(Num(p, "length"));
            path.closed = Need(p, "closed").is_boolean() && p["closed"].get<bool>();
            for (const auto& t : Arr(p, "triggers")) {
                Trigger tr;
                tr.t = static_cast<float>(Num(t, "t"));
                tr.op = Str(t, "op");
                if (tr.op == "radius") tr.width = static_cast<float>(Num(t, "width"));
                path.triggers.push_back(tr);
            }
            d.paths.push_back(std::move(path));
        }
        for (const auto& l : Arr(j, "layers")) {
            Layer L;
            L.mask = Str(l, "mask");
            L.share = static_cast<float>(Num(l, "share"));
            L.ink = Str(l, "ink");
            L.area = static_cast<long>(Num(l, "area"));
            const json& b = Arr(l, "bounds");
            if (b.size() != 4) throw Bad("\"bounds\" is not [x0, y0, x1, y1]");
            for (int k = 0; k < 4; ++k) {
                if (!b[k].is_number()) throw Bad("\"bounds\" is not [x0, y0, x1, y1]");
                L.bounds[k] = b[k].get<float>();
            }
            L.start = Vec(Need(l, "start"));
            for (const auto& s : Arr(l, "sketches")) {
                if (!s.is_string()) throw Bad("a sketch is not a key");
                L.sketches.push_back(s.get<std::string>());
            }
            for (const auto& part : Arr(l, "parts")) L.parts.push_back({Str(part, "mask"), static_cast<long>(Num(part, "area"))});
            d.layers.push_back(std::move(L));
        }
        for (const auto& o : Arr(j, "outline")) {
            if (!o.is_string()) throw Bad("an outline is not a key");
            d.outline.push_back(o.get<std::string>());
        }
        d.sketch = Str(j, "sketch");
        d.stencil = Str(j, "stencil");
        return d;
    } catch (const Bad& e) {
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

int DesignData::TransitionCount() const {
    int n = 0;
    for (const auto& p : paths)
        for (const auto& t : p.triggers) n += t.op == "transition";
    return n;
}

engine::Vector2 DesignData::ToLocal(engine::Vector2 q) const {
    const float k = width > 0 ? worldSize / static_cast<float>(width) : 0.0f;
    return {(q.x - width * 0.5f) * k, (height * 0.5f - q.y) * k};
}
