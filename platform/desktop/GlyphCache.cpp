/*
 * Turns a character in a given face and pixel size into a white bitmap in the shared atlas, with
 * the metrics to place it. Fonts and glyphs are made on first request and kept in two maps under
 * packed integer keys. When the atlas has no room, render() resets it mid-frame, but the glyph map
 * is cleared only in beginFrame(), which compares atlas generations. So beginFrame() must run
 * before a frame's text is drawn.
 */
#include "platform/desktop/GlyphCache.h"

#include <algorithm>
#include <array>
#include <vector>

#include <SDL2/SDL_ttf.h>
#include <spdlog/spdlog.h>

#include "platform/desktop/UiAtlas.h"

namespace kf {

namespace {

constexpr std::array<const char*, 4> kFamilies = {"DejaVuSans", "DejaVuSerif", "DejaVuSansMono", "DejaVuSansCondensed"};

// The masks keep both indexes within their four entries. Family 1 with style 3 gives
// DejaVuSerif-BoldItalic.ttf.
std::string fontFile(FontFace face) {
    // DejaVu names its slanted sans faces Oblique and its serif ones Italic.
    const bool serif = face.family == 1;
    static constexpr std::array<const char*, 4> sansStyles = {"", "-Bold", "-Oblique", "-BoldOblique"};
    static constexpr std::array<const char*, 4> serifStyles = {"", "-Bold", "-Italic", "-BoldItalic"};
    const char* style = (serif ? serifStyles : sansStyles)[face.style & 3];
    return std::string(GlyphCache::kFontDirectory) + kFamilies[face.family & 3] + style + ".ttf";
}

// Size fills bits 0 to 31, style starts at bit 32 and family at bit 40, so the three never
// overlap.
std::uint64_t fontKey(FontFace face, int size) {
    return (std::uint64_t(face.family) << 40) | (std::uint64_t(face.style) << 32) | std::uint32_t(size);
}

}  // namespace

GlyphCache::GlyphCache(UiAtlas& atlas) : atlas_(atlas), atlasGeneration_(atlas.generation()) {
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) spdlog::error("SDL_ttf could not start: {}; texts are not drawn", TTF_GetError());
}

GlyphCache::~GlyphCache() {
    // Null entries are fonts that failed to open. The others must close before TTF_Quit ends the
    // library.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

std::uint8_t GlyphCache::family(const std::string& name) {
    if (name == "serif") return 1;
    if (name == "mono") return 2;
    if (name == "condensed") return 3;
    return 0;
}

// Clearing waits until here because glyph() hands out references into glyphs_, which a clear in
// mid-frame would leave dangling.
void GlyphCache::beginFrame() {
    if (atlas_.generation() == atlasGeneration_) return;
    glyphs_.clear();
    atlasGeneration_ = atlas_.generation();
    ++epoch_;
}

TTF_Font* GlyphCache::font(FontFace face, int pixelSize) {
    const std::uint64_t key = fontKey(face, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (ttfReady_) {
        const std::string file = fontFile(face);
        f = TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) spdlog::error("font {} could not be opened: {}", file, TTF_GetError());
        else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    fonts_.emplace(key, f);  // a failure is remembered, not retried every frame
    return f;
}

FontMetrics GlyphCache::metrics(FontFace face, int pixelSize) {
    TTF_Font* f = font(face, pixelSize);
    // Without a font, size 16 reports ascent 16, descent 0 and line skip 16, so lines still get a
    // height.
    if (!f) return {pixelSize, 0, pixelSize};
    return {TTF_FontAscent(f), TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

const Glyph& GlyphCache::glyph(FontFace face, int pixelSize, char32_t c) {
    // A code point needs at most 21 bits, so the shift leaves room for it below the font key: 'A'
    // (65) at size 16, with family and style 0, gives 16 * 2097152 + 65 = 33554497.
    const std::uint64_t key = (fontKey(face, pixelSize) << 21) ^ std::uint64_t(c);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    TTF_Font* f = font(face, pixelSize);
    if (!f) return missing_;
    return glyphs_.emplace(key, render(f, c)).first->second;
}

Glyph GlyphCache::render(TTF_Font* f, char32_t c) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, Uint32(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;
    if (c == U' ') return g;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, Uint32(c), SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return g;
    // Crop to the inked texels; the surface's top row is the font's ascent and
    // its left column the pen, moved left by a negative bearing.
    const auto alphaAt = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
    // The box starts inverted, and x1 and y1 are exclusive. A surface without ink leaves x1 at 0
    // and so fails the test after the loop.
    int x0 = s->w, x1 = 0, y0 = s->h, y1 = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    if (x1 > x0 && y1 > y0) {
        const glm::ivec2 size{x1 - x0, y1 - y0};
        std::vector<std::uint8_t> rgba(std::size_t(size.x) * size.y * 4);
        for (int y = 0; y < size.y; ++y)  // bottom row first, as the atlas keeps them
            for (int x = 0; x < size.x; ++x) {
                std::uint8_t* p = &rgba[(std::size_t(y) * size.x + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = alphaAt(x0 + x, y1 - 1 - y);
            }
        auto region = atlas_.add(size, rgba.data());
        if (!region) {
            atlas_.reset();  // full: start over; from the next frame on, drawing refills it
            region = atlas_.add(size, rgba.data());
        }
        if (region) g.region = *region;
        // The vertical offset runs from the baseline up to the bottom of the ink: ascent 15 with
        // y1 = 18 gives -3, a descender reaching three pixels below the line.
        g.offset = {std::min(0, minx) + x0, TTF_FontAscent(f) - y1};
    }
    SDL_FreeSurface(s);
    return g;
}

int GlyphCache::kerning(FontFace face, int pixelSize, char32_t previous, char32_t c) {
    if (!previous) return 0;
    TTF_Font* f = font(face, pixelSize);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, Uint32(previous), Uint32(c)) : 0;
}

}  // namespace kf
