#include "platform/desktop/TextLayout.h"

#include <map>

#include <gtest/gtest.h>

namespace kf {
namespace {

// Every glyph is as wide as its advance, size / 2, and its ink sits on the baseline.
class FixedGlyphs : public GlyphSource {
public:
    FontMetrics metrics(FontFace, int size) override { return {size, -size / 4, size + size / 4}; }
    const Glyph& glyph(FontFace, int size, char32_t c) override {
        glyph_ = {};
        glyph_.advance = size / 2;
        glyph_.region.size = c == U' ' ? glm::ivec2(0) : glm::ivec2(size / 2, size);
        return glyph_;
    }
    Glyph glyph_;
};

// A layout keeps pointers to glyphs, so the fake keeps one per size that lives long enough.
class StableGlyphs : public GlyphSource {
public:
    FontMetrics metrics(FontFace f, int size) override { return fixed.metrics(f, size); }
    const Glyph& glyph(FontFace f, int size, char32_t c) override {
        auto [it, fresh] = glyphs.try_emplace(std::uint64_t(size) << 32 | c);
        if (fresh) it->second = fixed.glyph(f, size, c);
        return it->second;
    }
    FixedGlyphs fixed;
    std::map<std::uint64_t, Glyph> glyphs;
};

struct Lines {
    std::vector<float> baselines;  // distinct glyph bottoms, top line first
    std::vector<float> lefts;      // the first glyph's x on each line
};

Lines linesOf(const LaidOutText& t) {
    Lines l;
    for (const PlacedGlyph& g : t.glyphs)
        if (l.baselines.empty() || g.corner.y != l.baselines.back()) {
            l.baselines.push_back(g.corner.y);
            l.lefts.push_back(g.corner.x);
        }
    return l;
}

LaidOutText lay(GlyphSource& g, std::u32string_view text, glm::vec2 box, glm::vec2 align, int size = 20) {
    LaidOutText out;
    layoutText(g, {text, {}, size, box, align, 1.0f}, out);
    return out;
}

TEST(TextLayout, WrapsAtSpacesToTheBoxWidth) {
    StableGlyphs g;  // 10 px a character at size 20
    const LaidOutText t = lay(g, U"Price: 100 Damage: 12", {110, 200}, {0, 1});
    const Lines l = linesOf(t);
    ASSERT_EQ(l.baselines.size(), 2u) << "\"Price: 100\" fits in 110 px, the rest goes below";
    EXPECT_EQ(l.baselines[0] - l.baselines[1], 25.0f) << "one line skip apart";
    EXPECT_EQ(t.glyphs.size(), 18u) << "spaces draw nothing";
    EXPECT_LE(t.extent.x, 110.0f);
}

TEST(TextLayout, BreaksAtNewlinesAndKeepsALongWordWhole) {
    StableGlyphs g;
    const Lines l = linesOf(lay(g, U"Lives:\nunbreakableword", {50, 200}, {0, 1}));
    EXPECT_EQ(l.baselines.size(), 2u);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    StableGlyphs g;
    struct Case {
        glm::vec2 align;
        float left, bottom;
    } cases[] = {
        {{0.0f, 1.0f}, 0, 200 - 20},   // upper left: the ascent below the top
        {{0.5f, 0.5f}, 25, 92.5f},     // centred: 50 px of text in 100; 25 px (ascent - descent) in 200
        {{1.0f, 0.0f}, 50, 5},         // lower right: the descent above the bottom
    };
    for (const Case& c : cases) {
        const LaidOutText t = lay(g, U"abcde", {100, 200}, c.align);
        ASSERT_FALSE(t.glyphs.empty());
        EXPECT_EQ(t.glyphs.front().corner.x, c.left) << c.align.x << "," << c.align.y;
        EXPECT_NEAR(t.glyphs.front().corner.y, c.bottom, 1.0f) << c.align.x << "," << c.align.y;
    }
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    StableGlyphs g;
    LaidOutText t;
    // 8 characters at size s are 4s wide and 1.25s high: a 200 x 60 box takes s = 48.
    layoutBestFit(g, {U"Keepfall", {}, 14, {200, 60}, {0.5f, 0.5f}, 1.0f}, 10, 80, t);
    EXPECT_EQ(t.pixelSize, 48);
    EXPECT_TRUE(t.fits());
    layoutBestFit(g, {U"Keepfall", {}, 14, {10, 10}, {0.5f, 0.5f}, 1.0f}, 10, 80, t);
    EXPECT_EQ(t.pixelSize, 10) << "nothing fits: the smallest allowed";
}

}  // namespace
}  // namespace kf
