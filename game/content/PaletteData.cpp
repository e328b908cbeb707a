/*
 * Reads the ink palette from JSON: first the inks with their three colours, then the start inks
 * per pack and item. Small local readers turn a malformed colour or name list into the same
 * exception as a missing field, so one pair of handlers fills `error` and drops the partial
 * palette. Find then answers from the loaded lists by pack name and colour index.
 */
#include "game/content/PaletteData.h"

#include <cctype>

#include "engine/core/Log.h"
#include "game/content/ContentNumbers.h"
#include "game/content/JsonFields.h"

namespace {
constexpr int kMaxColorIndex = 999;  // as a catalogue tattoo's colour index
}  // namespace

std::optional<engine::Color> PaletteData::ParseColor(const std::string& hex) {
    // The length test comes first, so an empty text is rejected before its first character is
    // looked at.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
    // isxdigit is undefined for negative values, hence the cast. With hex digits ensured here,
    // stoi below cannot throw.
    for (size_t i = 1; i < hex.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return std::nullopt;
    // Channel i starts at character 1 + 2i: in "#ff8000" channel 1 is "80", 128 / 255 = about
    // 0.502.
    auto c = [&](int i) { return std::stoi(hex.substr(1 + i * 2, 2), nullptr, 16) / 255.0f; };
    return engine::Color(c(0), c(1), c(2), hex.size() == 9 ? c(3) : 1.0f);
}

std::optional<PaletteData> PaletteData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        PaletteData p;
        auto color = [](const nlohmann::json& o, const char* key) {
            auto c = ParseColor(F::Str(o, key));
            if (!c) throw F::Bad(std::string("\"") + key + "\" is not a colour");
            return *c;
        };
        auto names = [](const nlohmann::json& o, const char* key) {
            std::vector<std::string> v;
            for (const auto& n : F::Arr(o, key)) {
                if (!n.is_string()) throw F::Bad(std::string("\"") + key + "\" lists non-names");
                v.push_back(n.get<std::string>());
            }
            return v;
        };
        for (const auto& i : F::Arr(j, "colorItems"))
            p.colorItems.push_back({F::Str(i, "name"), F::Str(i, "colorName"), color(i, "paintingItem"), color(i, "gradientColor1"),
                                    color(i, "gradientColor2")});
        ContentNumbers n;
        const auto& packs = F::Arr(j, "packStartColors");
        for (size_t i = 0; i < packs.size(); ++i) {
            const auto& ps = packs[i];
            auto in = n.In("packStartColors", i);
            // Braced values are read left to right, so a missing "name" is reported before a
            // missing "packNames".
            PackStart s{F::Str(ps, "name"), F::Str(ps, "packNames"), {}};
            const auto& items = F::Arr(ps, "itemStartColors");
            for (size_t k = 0; k < items.size(); ++k) {
                const auto& it = items[k];
                auto at = n.In("itemStartColors", k);
                // The key "startPaitingColors" must stay spelled as the content files have it; a
                // change here alone makes every item fail as missing it.
                s.items.push_back({F::Str(it, "name"), n.Whole(it, "m_colorIndex", 0, kMaxColorIndex), names(it, "startCounterColors"),
                                   names(it, "startPaitingColors")});
            }
            p.packStartColors.push_back(std::move(s));
        }
        n.Verdict();
        return p;
    } catch (const F::Bad& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::shared_ptr<PaletteData> PaletteData::LoadFile(const std::filesystem::path& file) {
    return JsonFields::Load<PaletteData>(file, "Colour palette");
}

// Both the pack name and the index must match exactly. The result points into the palette's own
// lists, so it lasts as long as they do; null means no start inks are listed.
const PaletteData::ItemStart* PaletteData::Find(const std::string& packNames, int colorIndex) const {
    for (const auto& ps : packStartColors) {
        if (ps.packNames != packNames) continue;
        for (const auto& it : ps.items)
            if (it.colorIndex == colorIndex) return &it;
        return nullptr;  // a later pack of the same name is never searched
    }
    return nullptr;
}
