#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/UiAtlas.h"

namespace kf {

// Which typeface draws a text: a family (0 = DejaVu Sans, 1 = Serif, 2 = Mono,
// 3 = Sans Condensed) and a style (0 normal, 1 bold, 2 italic, 3 bold italic).
struct FontFace {
    std::uint8_t family = 0;
    std::uint8_t style = 0;
    bool operator==(const FontFace&) const = default;
};

struct FontMetrics {
    int ascent = 0;    // baseline to the top of the tallest glyph, pixels
    int descent = 0;   // baseline to the bottom, negative
    int lineSkip = 0;  // baseline to baseline
};

// A glyph's bitmap in the atlas and where it sits: `offset` is its lower-left
// corner relative to the pen on the baseline.
struct Glyph {
    AtlasRegion region;
    glm::ivec2 offset{0};
    int advance = 0;
};

// Glyphs and metrics at a pixel size (the SDL_ttf cache in the game, a fixed
// table in tests).
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual FontMetrics metrics(FontFace face, int pixelSize) = 0;
    virtual const Glyph& glyph(FontFace face, int pixelSize, char32_t c) = 0;
    virtual int kerning(FontFace, int /*pixelSize*/, char32_t /*previous*/, char32_t /*c*/) { return 0; }
};

struct TextBlock {
    std::u32string_view text;
    FontFace face;
    int pixelSize = 14;
    glm::vec2 box{0.0f};      // pixels
    glm::vec2 align{0.0f};    // 0..1 of the free space: x from the left, y from the bottom
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    const Glyph* glyph;
    glm::vec2 corner;  // lower-left, pixels from the box's lower-left corner
};

struct LaidOutText {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 extent{0.0f};  // the widest line and the lines' total height
    int pixelSize = 0;
    bool fits() const;
    glm::vec2 box{0.0f};
};

// Breaks lines at '\n' and wraps at spaces to the box's width (a word longer
// than the box stands alone on its line), then aligns the lines in the box.
// Glyph corners land on whole pixels so text stays sharp.
void layoutText(GlyphSource& glyphs, const TextBlock& block, LaidOutText& out);

// The largest size from minSize to maxSize at which the text fits its box,
// laid out; minSize when none fits.
void layoutBestFit(GlyphSource& glyphs, TextBlock block, int minSize, int maxSize, LaidOutText& out);

}  // namespace kf
