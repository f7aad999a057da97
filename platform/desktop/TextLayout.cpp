/*
 * Places the glyphs of a text block in two passes: the first breaks the text into lines measured
 * from their own start, the second shifts each line into the box. Best fit repeats that layout at
 * trial sizes. Placed glyphs point at the GlyphSource's own objects, so they are usable only while
 * the source keeps those alive.
 */
#include "platform/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace kf {

bool LaidOutText::fits() const { return extent.x <= box.x + 0.5f && extent.y <= box.y + 0.5f; }

namespace {

struct Line {
    std::size_t first, end;  // glyph range in the output
    float width;
};

bool isBreak(char32_t c) { return c == U' ' || c == U'\n'; }

// Measures the word starting at `from` and leaves its end in `to`. Kerning starts from previous =
// 0 exactly as in the placing loop, so the width matches what the pen will advance.
float wordWidth(GlyphSource& g, const TextBlock& b, std::size_t from, std::size_t& to) {
    float w = 0.0f;
    char32_t previous = 0;
    for (to = from; to < b.text.size() && !isBreak(b.text[to]); ++to) {
        const char32_t c = b.text[to];
        w += float(g.kerning(b.face, b.pixelSize, previous, c) + g.glyph(b.face, b.pixelSize, c).advance);
        previous = c;
    }
    return w;
}

}  // namespace

void layoutText(GlyphSource& g, const TextBlock& b, LaidOutText& out) {
    out.glyphs.clear();
    out.box = b.box;
    out.pixelSize = b.pixelSize;
    const FontMetrics m = g.metrics(b.face, b.pixelSize);
    const float space = float(g.glyph(b.face, b.pixelSize, U' ').advance);

    // Pass 1: glyphs on lines, pen positions from each line's start, baseline 0.
    thread_local std::vector<Line> lines;
    lines.clear();
    lines.push_back({0, 0, 0.0f});
    float pen = 0.0f;
    std::size_t i = 0;
    while (i < b.text.size()) {
        const char32_t c = b.text[i];
        if (c == U'\n') {
            lines.back().end = out.glyphs.size();
            lines.push_back({out.glyphs.size(), 0, 0.0f});
            pen = 0.0f;
            ++i;
            continue;
        }
        if (c == U' ') {
            pen += space;
            ++i;
            continue;
        }
        std::size_t end = i;
        const float w = wordWidth(g, b, i, end);
        // In a box 100 wide, a pen at 70 and a word of 40 wrap, while a word of 30 just fits.
        // Requiring pen > 0 stops an overlong word from leaving an empty line before it.
        if (pen > 0.0f && pen + w > b.box.x) {  // wrap before this word
            lines.back().end = out.glyphs.size();
            lines.push_back({out.glyphs.size(), 0, 0.0f});
            pen = 0.0f;
        }
        char32_t previous = 0;
        for (; i < end; ++i) {
            const char32_t ch = b.text[i];
            pen += float(g.kerning(b.face, b.pixelSize, previous, ch));
            const Glyph& glyph = g.glyph(b.face, b.pixelSize, ch);
            out.glyphs.push_back({&glyph, {pen + float(glyph.offset.x), float(glyph.offset.y)}});
            pen += float(glyph.advance);
            previous = ch;
        }
        lines.back().width = pen;  // trailing spaces do not count
    }
    lines.back().end = out.glyphs.size();

    // Pass 2: align each line and stack the lines in the box.
    const float skip = float(m.lineSkip) * b.lineSpacing;
    // The last line adds no skip: ascent 12, descent -3 and a skip of 18 over three lines give 15
    // + 36 = 51.
    const float height = float(m.ascent - m.descent) + skip * float(lines.size() - 1);
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    out.extent = {widest, height};
    // align.y = 1 puts the top at the box's top and 0 puts it at `height`, so the text rests on
    // the bottom. A box of 100 with height 40 and align 0.5 gives 70.
    const float top = b.box.y - (b.box.y - height) * (1.0f - b.align.y);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        const float x = std::round((b.box.x - l.width) * b.align.x);
        const float baseline = std::round(top - float(m.ascent) - skip * float(n));
        for (std::size_t k = l.first; k < l.end; ++k) out.glyphs[k].corner += glm::vec2(x, baseline);
    }
}

void layoutBestFit(GlyphSource& g, TextBlock b, int minSize, int maxSize, LaidOutText& out) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    // Fitting shrinks as the size grows, so the largest fitting size is found by halving.
    int lo = minSize, hi = maxSize;
    while (lo < hi) {
        // Rounds up so the search ends: with lo 10 and hi 11, rounding down would try 10 forever.
        b.pixelSize = (lo + hi + 1) / 2;
        layoutText(g, b, out);
        if (out.fits()) lo = b.pixelSize;
        else hi = b.pixelSize - 1;
    }
    b.pixelSize = lo;
    // The last trial may have been a size that did not fit, so the chosen one is laid out again.
    layoutText(g, b, out);
}

}  // namespace kf
