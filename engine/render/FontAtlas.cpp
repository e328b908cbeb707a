/*
 * Turns text into pixels: single glyphs are drawn on demand into one shared square texture and
 * cached by character and size, while RenderLines draws whole lines into separate images and
 * leaves the atlas alone. For a new glyph, Get takes an open font from Font, renders, lets Place
 * find room, copies the pixels in and stores the texture coordinates. When the atlas is full it is
 * wiped and its generation raised, which makes earlier coordinates and Glyph references stale.
 * Without a usable font, hollow boxes stand in for letters.
 */
#include "engine/render/FontAtlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

namespace {
constexpr int kAtlasSize = 2048;
// One empty pixel between glyphs, so that filtering at a glyph's edge does not pick up its
// neighbour.
constexpr int kPad = 1;
}  // namespace

std::string FontAtlas::FindDefaultFont() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

// The path is stored only after both checks pass. Font treats an empty path as having no font, so
// after a failure the object still works and draws boxes.
FontAtlas::FontAtlas(const std::string& fontPath)
    : _texture(std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, "FontAtlas")) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("The font library cannot start ({}); texts are drawn as boxes", TTF_GetError());
        return;
    }
    std::error_code ec;
    if (fontPath.empty() || !std::filesystem::exists(fontPath, ec)) {
        Log::Error("Font '{}' not found; texts are drawn as boxes (install fonts-dejavu-core)", fontPath);
        return;
    }
    _path = fontPath;
}

// Results match the input by index: an empty line, or one that fails to render, leaves a default
// Image in its slot.
std::vector<Image> FontAtlas::RenderLines(const std::vector<std::string>& lines, int pixelSize) {
    std::vector<Image> out(lines.size());
    if (lines.empty() || pixelSize <= 0) return out;
    if (!TTF_WasInit() && TTF_Init() != 0) return out;
    // One opening of the font for all the lines: opening it costs far more than a line.
    const std::string path = FindDefaultFont();
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) return out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) continue;
        SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes
        SDL_FreeSurface(raw);
        if (!surf) continue;
        Image img(surf->w, surf->h);
        SDL_LockSurface(surf);
        // Copied row by row because the surface's pitch can be larger than its width times 4
        // bytes.
        for (int row = 0; row < surf->h; ++row)
            std::memcpy(img.at(0, row), static_cast<const uint8_t*>(surf->pixels) + row * surf->pitch,
                        static_cast<size_t>(surf->w) * 4);
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
        out[i] = std::move(img);
    }
    TTF_CloseFont(font);
    return out;
}

FontAtlas::~FontAtlas() {
    for (auto& [size, f] : _fonts)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

void* FontAtlas::Font(int px) {
    if (_path.empty()) return nullptr;
    auto it = _fonts.find(px);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(_path.c_str(), px);
    if (!f) Log::Error("Cannot open font {} at {} px: {}", _path, px, TTF_GetError());
    // A failed open is stored as null too, so a size that cannot be opened is tried and logged
    // once, not for every glyph.
    _fonts[px] = f;
    return f;
}

// Packs glyphs left to right on shelves as high as their tallest glyph. With _shelfX at 2040, a
// glyph 10 wide would end at 2051 with padding, past 2048, so a new shelf starts; if the old one
// lay at y 100 and was 30 high, the new one lies at 131. False means the glyph cannot fit even an
// empty atlas: the longest side that fits is 2047.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPad > kAtlasSize || h + kPad > kAtlasSize) return false;
    if (_shelfX + w + kPad > kAtlasSize) {
        _shelfX = 0;
        _shelfY += _shelfH + kPad;
        _shelfH = 0;
    }
    if (_shelfY + h + kPad > kAtlasSize) {
        // Full: start over; glyphs in use are drawn again on demand.
        _glyphs.clear();
        _texture->Fill(Color::clear());
        _shelfX = _shelfY = _shelfH = 0;
        // Tells holders of earlier coordinates that the pixels behind them are gone.
        ++_generation;
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + kPad;
    _shelfH = std::max(_shelfH, h);
    return true;
}

// The returned reference lasts only until a later call wipes the atlas, so copy what must outlive
// that.
const FontAtlas::Glyph& FontAtlas::Get(uint32_t cp, int px) {
    px = std::clamp(px, 4, 256);
    // Size in the high 32 bits, character in the low ones: the same letter at 20 and 24 pixels
    // gets two entries.
    uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    Glyph g;
    auto* font = static_cast<TTF_Font*>(Font(px));
    SDL_Surface* surf = nullptr;
    if (font && cp != ' ' && cp != '\t') {
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            g.advance = adv;
            SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
            if (raw) {
                surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
                SDL_FreeSurface(raw);
            }
        }
    } else if (font) {
        int minx, maxx, miny, maxy, adv;
        // Spaces and tabs take no atlas room; a tab advances as far as a space.
        g.advance = TTF_GlyphMetrics32(font, ' ', &minx, &maxx, &miny, &maxy, &adv) == 0 ? adv : px / 3;
    }
    int x = 0, y = 0;
    if (surf) {
        // Rendered glyphs span the font's whole line: top is the ascent.
        g.width = surf->w;
        g.height = surf->h;
        g.left = 0;
        g.top = TTF_FontAscent(font);
        if (Place(g.width, g.height, x, y)) {
            Image& img = _texture->mutableImage();
            SDL_LockSurface(surf);
            for (int row = 0; row < surf->h; ++row) {
                const uint8_t* src = static_cast<const uint8_t*>(surf->pixels) + row * surf->pitch;
                std::memcpy(img.at(x, y + row), src, static_cast<size_t>(surf->w) * 4);
            }
            SDL_UnlockSurface(surf);
            _texture->MarkDirty({x, y, g.width, g.height});
        }
        SDL_FreeSurface(surf);
    } else if (!font && cp != ' ') {
        // No font: a hollow box the size of a capital letter, visibly a placeholder.
        g.width = std::max(2, px * 5 / 10);
        // At 20 pixels the box is 10 wide and 14 high, and advances by 12.
        g.height = std::max(2, px * 7 / 10);
        g.advance = g.width + px / 8;
        g.top = g.height;
        if (Place(g.width, g.height, x, y)) {
            for (int yy = 0; yy < g.height; ++yy)
                for (int xx = 0; xx < g.width; ++xx) {
                    bool edge = xx == 0 || yy == 0 || xx == g.width - 1 || yy == g.height - 1;
                    uint8_t* p = _texture->mutableImage().at(x + xx, y + yy);
                    p[0] = p[1] = p[2] = 255;
                    p[3] = edge ? 255 : 0;
                }
            _texture->MarkDirty({x, y, g.width, g.height});
        }
    } else if (!font) {
        g.advance = px / 3;
    }
    // Pixel positions become fractions of the atlas: x 512 with width 64 gives u0 0.25 and u1
    // 0.28125.
    g.u0 = static_cast<float>(x) / kAtlasSize;
    g.v0 = static_cast<float>(y) / kAtlasSize;
    g.u1 = static_cast<float>(x + g.width) / kAtlasSize;
    g.v1 = static_cast<float>(y + g.height) / kAtlasSize;
    // Inserted only after Place, which may clear the map; an entry added earlier would be lost in
    // a wipe.
    return _glyphs.emplace(key, g).first->second;
}

int FontAtlas::LineHeight(int px) {
    auto* f = static_cast<TTF_Font*>(Font(std::clamp(px, 4, 256)));
    // Without a font, 20 pixels gives a line height of 24, and Ascent gives 16.
    return f ? TTF_FontLineSkip(f) : px * 6 / 5;
}

int FontAtlas::Ascent(int px) {
    auto* f = static_cast<TTF_Font*>(Font(std::clamp(px, 4, 256)));
    return f ? TTF_FontAscent(f) : px * 4 / 5;
}

// Adds up the advances without kerning. Characters not yet cached are drawn into the atlas on the
// way, so even measuring can cause a wipe.
float FontAtlas::Measure(std::string_view utf8, int px) {
    float w = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) w += static_cast<float>(Get(cp, px).advance);
    return w;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// starts with 3, then 3 * 64 + 41 gives 233, the code point of é.
std::vector<uint32_t> FontAtlas::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else if ((c >> 3) == 30) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) { bad = true; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Skips just the lead byte, so the byte that broke the sequence is decoded afresh: C3 41
        // gives U+FFFD and then 'A'.
        if (bad) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

}  // namespace engine
