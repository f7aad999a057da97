#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/desktop/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace kf {

class UiAtlas;

// DejaVu glyphs rendered by SDL_ttf into the interface atlas on first use.
// When the atlas fills up (texts of many sizes), it is emptied and the
// glyphs come back as they are drawn again.
class GlyphCache : public GlyphSource {
public:
    static constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";

    explicit GlyphCache(UiAtlas& atlas);
    ~GlyphCache() override;
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    FontMetrics metrics(FontFace face, int pixelSize) override;
    const Glyph& glyph(FontFace face, int pixelSize, char32_t c) override;
    int kerning(FontFace face, int pixelSize, char32_t previous, char32_t c) override;

    // The family number of a Text's font name ("", "sans", "serif", "mono", "condensed").
    static std::uint8_t family(const std::string& name);
    // Forgets the glyphs of an atlas emptied last frame. Glyph references stay
    // valid within a frame; layouts kept across frames compare epoch(), which
    // changes whenever glyphs are forgotten.
    void beginFrame();
    int epoch() const { return epoch_; }

private:
    TTF_Font* font(FontFace face, int pixelSize);
    Glyph render(TTF_Font* font, char32_t c);

    UiAtlas& atlas_;
    std::unordered_map<std::uint64_t, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int atlasGeneration_;
    int epoch_ = 0;
    Glyph missing_;
    bool ttfReady_ = false;
};

}  // namespace kf
