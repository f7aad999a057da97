/*
 * Turns the scene's canvases and the engine's overlay into textured quads and draws them in at
 * most two calls a frame. For each item a Mapping is chosen, then images and texts append quads to
 * vertices_, already projected to clip space, and flush() sends the batch and empties it. World
 * boards go first with depth testing, then screen canvases and the overlay without it. Rectangles
 * are in canvas units while glyphs are laid out in pixels, and pixelsPerUnit converts between the
 * two. Glyphs and sprites share one atlas, which is why one texture serves a whole batch.
 */
#include "platform/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/GlyphCache.h"
#include "platform/desktop/SceneShaders.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/desktop/SpriteSheet.h"
#include "platform/desktop/Texture.h"
#include "platform/desktop/UiAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "protocol/Utf8.h"

namespace kf {

namespace {

// Layouts not drawn for this many frames are dropped from the cache.
constexpr std::uint64_t kTextCacheFrames = 600;
constexpr int kOverlayFontSize = 14;

FontFace faceOf(const ui::Text& t) {
    return {GlyphCache::family(t.font), std::uint8_t(t.style)};
}

// Scales canvas units to the clip range of 2 and moves the origin to the lower left corner. With a
// width of 1920 and 2 pixels per unit, x = 960 gives 2 - 1 = 1, the right edge.
glm::mat4 pixelsToClip(glm::vec2 size, float pixelsPerUnit) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f * pixelsPerUnit / size.x;
    m[1][1] = 2.0f * pixelsPerUnit / size.y;
    m[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    return m;
}

void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

UiRenderer::UiRenderer()
    : atlas_(std::make_unique<UiAtlas>()),
      glyphs_(std::make_unique<GlyphCache>(*atlas_)),
      sprites_(std::make_unique<SpriteSheet>(*atlas_)),
      program_(std::make_unique<ShaderProgram>("interface", shaders::kUiVertex, shaders::kUiFragment)) {
    gl.GenVertexArrays(1, &vao_);
    // The vertex array must be bound first: it records the index buffer's binding and the
    // attribute layout, and each attribute pointer captures the vertex buffer bound at that
    // moment.
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vertexBuffer_);
    gl.GenBuffers(1, &indexBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, colour)));
    gl.BindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    gl.DeleteBuffers(1, &indexBuffer_);
    gl.DeleteBuffers(1, &vertexBuffer_);
    gl.DeleteVertexArrays(1, &vao_);
}

// Returns the number of draw calls. Within a batch the quads cover one another in the order they
// were appended, so the item order from drawOrder() is also the painting order.
int UiRenderer::render(Engine& engine, glm::ivec2 size, const Camera* camera) {
    ++frame_;
    glyphs_->beginFrame();
    const std::vector<ui::DrawItem> items = ui::drawOrder(engine.scene());
    int calls = 0;

    // World boards first, depth-tested against the 3D view of the main camera.
    if (camera) {
        // Without a camera, world boards are skipped altogether; mappingFor() relies on that, as
        // it dereferences the camera for them.
        for (const ui::DrawItem& item : items)
            if (item.canvas->renderMode == ui::Canvas::RenderMode::WorldSpace) drawItem(item, mappingFor(item, size, camera));
        const glm::vec4 r = camera->pixelRect();
        gl.Viewport(int(r.x), int(r.y), std::max(1, int(r.z)), std::max(1, int(r.w)));
        // The boards must be drawn before the viewport changes below, since their vertices are
        // relative to the camera's rectangle.
        calls += flush(true);
    }
    gl.Viewport(0, 0, size.x, size.y);
    for (const ui::DrawItem& item : items)
        if (item.canvas->renderMode == ui::Canvas::RenderMode::ScreenSpace) drawItem(item, mappingFor(item, size, camera));
    // Queued after the screen canvases, the overlay lies on top of them in the same draw call.
    drawOverlay(engine.overlay(), size);
    calls += flush(false);

    // The sweep runs only once in 600 frames. At frame 1200 a layout last used in frame 599 goes,
    // while one used in frame 600 stays.
    if (frame_ % kTextCacheFrames == 0)
        std::erase_if(texts_, [this](const auto& entry) { return entry.second.usedFrame + kTextCacheFrames < frame_; });
    return calls;
}

UiRenderer::Mapping UiRenderer::mappingFor(const ui::DrawItem& item, glm::ivec2 size, const Camera* camera) const {
    Mapping m;
    if (item.canvas->renderMode == ui::Canvas::RenderMode::ScreenSpace) {
        m.pixelsPerUnit = item.canvas->scaleFactor();
        m.toClip = pixelsToClip(glm::vec2(size), m.pixelsPerUnit);
        m.snap = true;
        return m;
    }
    // A board in the world turned to face the camera, so bars read from any angle.
    const Transform& board = item.canvas->object().transform();
    const Transform& eye = camera->transform();
    const glm::vec3 position = board.position(), scale = board.lossyScale();
    // The rotation is the camera's and the board's own is ignored; only its position and scale
    // count.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(eye.rotation());
    model = glm::scale(model, scale);
    m.toClip = camera->projection() * camera->view() * model;
    const float viewHeight = camera->pixelRect().w;
    // The distance is measured along the view direction and held at the near plane or beyond, so a
    // board beside or behind the camera cannot bring a zero or negative height into the division
    // below.
    const float distance = std::max(glm::dot(position - eye.position(), eye.forward()), camera->nearClip);
    const float worldHeight = camera->orthographic ? camera->orthographicSize * 2.0f
                                                   : 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // At 60 degrees and distance 10 the view is about 11.55 units high; 1080 pixels then give 93.5
    // per unit, or 0.935 for a board scaled by 0.01. The lower limit keeps later divisions by this
    // value finite.
    m.pixelsPerUnit = std::max(viewHeight / worldHeight * std::abs(scale.y), 1e-3f);
    return m;
}

// Appends the shadow first, then the outline, then the element itself, so that each covers the one
// before.
void UiRenderer::drawItem(const ui::DrawItem& item, const Mapping& m) {
    const ui::Rect rect = item.rect->rect();
    glm::vec4 colour = item.graphic->drawColour();
    colour.a *= item.alpha;
    // Shadow and outline are multiplied by this alpha too, so an invisible element has nothing at
    // all to draw.
    if (colour.a <= 0.0f) return;
    const auto* image = componentCast<ui::Image>(item.graphic);
    const auto* text = componentCast<ui::Text>(item.graphic);
    const auto draw = [&](glm::vec4 c, glm::vec2 shift) {
        if (image) drawImage(*image, rect, m, c, shift);
        else if (text) drawText(*text, rect, m, c, shift);
    };
    // The shadow stays where the element lies; the element and its outline move with its lift.
    if (const auto* shadow = item.object->get<ui::Shadow>(); shadow && shadow->enabled()) {
        glm::vec4 c = shadow->effectColour;
        c.a *= colour.a;
        draw(c, shadow->effectDistance);
    }
    if (const auto* outline = item.object->get<ui::Outline>(); outline && outline->enabled()) {
        glm::vec4 c = outline->effectColour;
        c.a *= colour.a;
        const glm::vec2 d = outline->effectDistance;
        // The outline is four copies of the element, moved to the corners of a rectangle around
        // it.
        for (glm::vec2 s : {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)})
            draw(c, s + item.lift);
    }
    draw(colour, item.lift);
}

void UiRenderer::drawImage(const ui::Image& image, const ui::Rect& rect, const Mapping& m, glm::vec4 colour, glm::vec2 shift) {
    // An image without a sprite name uses this empty sprite, whose found is false, and so takes
    // the plain colour path without touching the sheet.
    static const Sprite kPlain;
    const Sprite& sprite = image.sprite.empty() ? kPlain : sprites_->get(image.sprite);
    const bool plain = !sprite.found;
    glm::vec2 lo = rect.min + shift, hi = rect.max() + shift;
    AtlasRegion region = plain ? atlas_->white() : sprite.region;
    if (image.preserveAspect && !plain && region.size.y > 0) {
        // A 64 by 32 sprite has aspect 2; in a 100 by 100 box the width stays and the height
        // becomes 50, centred.
        const float aspect = float(region.size.x) / float(region.size.y);
        glm::vec2 fit = rect.size;
        if (fit.x / std::max(fit.y, 1e-6f) > aspect) fit.x = fit.y * aspect;
        else fit.y = fit.x / aspect;
        lo = rect.center() + shift - fit * 0.5f;
        hi = lo + fit;
    }
    const bool sliced = !plain && sprite.border > 0.0f && !image.preserveAspect;
    if (image.type == ui::Image::Type::Filled) {
        // A fill of 0.25 on a 200 unit box leaves 50 units. An ordinary sprite has its texture
        // range cut by the same share, so it is uncovered rather than squeezed. A sliced one keeps
        // its full range and is rebuilt at the smaller width, with its corners intact.
        const float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        const float width = (hi.x - lo.x) * amount;
        const float uvWidth = (region.uvMax.x - region.uvMin.x) * amount;
        if (image.fillOrigin == ui::Image::FillOrigin::Left) {
            hi.x = lo.x + width;
            if (!sliced && !plain) region.uvMax.x = region.uvMin.x + uvWidth;
        } else {
            lo.x = hi.x - width;
            if (!sliced && !plain) region.uvMin.x = region.uvMax.x - uvWidth;
        }
    }
    if (sliced) slicedQuad(m, lo, hi, sprite, colour);
    else quad(m, lo, hi, region.uvMin, region.uvMax, colour);
}

// Lays a text out, or returns the cached result if nothing it depends on has changed. Box and
// sizes are in pixels, so a change of scale also makes a new layout.
const LaidOutText& UiRenderer::layout(const ui::Text& t, glm::vec2 box, float ppu) {
    // The key is only an address, which a later text may reuse; comparing every input below keeps
    // it from inheriting the wrong layout.
    CachedText& c = texts_[&t];
    c.usedFrame = frame_;
    const FontFace face = faceOf(t);
    // Font size 14 at 1.5 pixels per unit gives 21. The minimum of 1 keeps far-off boards from
    // asking for a size of zero.
    const int pixelSize = std::max(1, int(std::lround(float(t.fontSize) * ppu)));
    const int minSize = std::max(1, int(std::lround(float(t.minFontSize) * ppu)));
    const int maxSize = std::max(1, int(std::lround(float(t.maxFontSize) * ppu)));
    const glm::vec2 align = ui::alignmentFactors(t.alignment);
    // A layout holds pointers to glyphs, so a new epoch of the glyph cache voids it even when the
    // text is the same.
    const bool same = c.generation == glyphs_->epoch() && c.text == t.text && c.face == face &&
                      c.pixelSize == pixelSize && c.bestFit == t.bestFit && c.minSize == minSize &&
                      c.maxSize == maxSize && c.box == box && c.align == align && c.lineSpacing == t.lineSpacing;
    if (same) return c.layout;
    c.text = t.text;
    c.codepoints = proto::decodeUtf8(t.text);
    c.face = face;
    c.pixelSize = pixelSize;
    c.bestFit = t.bestFit;
    c.minSize = minSize;
    c.maxSize = maxSize;
    c.box = box;
    c.align = align;
    c.lineSpacing = t.lineSpacing;
    // The epoch is noted before the layout runs: should it change during the work, the entry no
    // longer matches and is laid out again next time.
    c.generation = glyphs_->epoch();
    // The block only views the code points, which is why they are decoded into the cache entry
    // before this.
    const TextBlock block{c.codepoints, face, pixelSize, box, align, t.lineSpacing};
    if (t.bestFit) layoutBestFit(*glyphs_, block, minSize, maxSize, c.layout);
    else layoutText(*glyphs_, block, c.layout);
    return c.layout;
}

void UiRenderer::drawText(const ui::Text& t, const ui::Rect& rect, const Mapping& m, glm::vec4 colour, glm::vec2 shift) {
    if (t.text.empty()) return;
    const float ppu = m.pixelsPerUnit;
    const LaidOutText& laid = layout(t, rect.size * ppu, ppu);
    glm::vec2 origin = rect.min + shift;
    // Glyph corners are whole pixels, so a whole-pixel origin keeps texels on pixels: 10.3 at 2
    // pixels per unit is 20.6, rounded to 21, or 10.5 units.
    if (m.snap) origin = glm::round(origin * ppu) / ppu;
    for (const PlacedGlyph& g : laid.glyphs) {
        const AtlasRegion& r = g.glyph->region;
        if (r.size.x == 0) continue;
        const glm::vec2 lo = origin + g.corner / ppu;
        quad(m, lo, lo + glm::vec2(r.size) / ppu, r.uvMin, r.uvMax, colour);
    }
}

// Overlay boxes are given in pixels, so one unit is one pixel here and glyph sizes need no
// conversion.
void UiRenderer::drawOverlay(const Overlay& overlay, glm::ivec2 size) {
    Mapping m;
    m.toClip = pixelsToClip(glm::vec2(size), 1.0f);
    m.snap = true;
    thread_local LaidOutText laid;
    for (const Overlay::Box& b : overlay.boxes()) {
        // Overlay rectangles are written from the top left; the screen counts from the bottom.
        const glm::vec2 lo{b.position.x, float(size.y) - b.position.y - b.size.y};
        const glm::vec2 hi = lo + b.size;
        const OverlayStyle& s = b.style;
        if (s.fill.a > 0.0f) {
            if (!s.texture.empty()) {
                // A name without a painter comes back with the white region and no border, and so
                // ends as a plain fill.
                const Sprite& sprite = sprites_->get(s.texture);
                if (sprite.border > 0.0f) slicedQuad(m, lo, hi, sprite, s.fill);
                else quad(m, lo, hi, sprite.region.uvMin, sprite.region.uvMax, s.fill);
            } else {
                quad(m, lo, hi, atlas_->white().uvMin, atlas_->white().uvMax, s.fill);
            }
        }
        const float w = s.borderWidth;
        if (w > 0.0f && s.border.a > 0.0f) {
            const glm::vec2 u0 = atlas_->white().uvMin, u1 = atlas_->white().uvMax;
            // The two horizontal strips take the full width and the vertical ones fit between
            // them, so a translucent border is not blended twice at the corners.
            quad(m, lo, {hi.x, lo.y + w}, u0, u1, s.border);
            quad(m, {lo.x, hi.y - w}, hi, u0, u1, s.border);
            quad(m, {lo.x, lo.y + w}, {lo.x + w, hi.y - w}, u0, u1, s.border);
            quad(m, {hi.x - w, lo.y + w}, {hi.x, hi.y - w}, u0, u1, s.border);
        }
        if (!b.text.empty()) {
            const std::u32string text = proto::decodeUtf8(b.text);
            // Overlay text uses the default face, centred across the box and set against its top,
            // and takes the border's colour.
            layoutText(*glyphs_, {text, {}, kOverlayFontSize, b.size, {0.5f, 1.0f}, 1.0f}, laid);
            for (const PlacedGlyph& g : laid.glyphs) {
                const AtlasRegion& r = g.glyph->region;
                if (r.size.x) quad(m, lo + g.corner, lo + g.corner + glm::vec2(r.size), r.uvMin, r.uvMax, s.border);
            }
        }
    }
}

// Appends four corners counter-clockwise from the lower left, the order flush() builds its indices
// for. A quad adds either four vertices or none, which keeps its count of quads right.
void UiRenderer::quad(const Mapping& m, glm::vec2 lo, glm::vec2 hi, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour) {
    const auto at = [&](glm::vec2 p, glm::vec2 uv) {
        const glm::vec4 c = m.toClip * glm::vec4(p, 0.0f, 1.0f);
        // Dividing by w here leaves x, y and a depth that the depth test can still use.
        vertices_.push_back({glm::vec3(c) / c.w, uv, colour});
    };
    if (glm::vec4 c = m.toClip * glm::vec4((lo + hi) * 0.5f, 0.0f, 1.0f); c.w <= 0.0f) return;  // behind the camera
    at(lo, uv0);
    at({hi.x, lo.y}, {uv1.x, uv0.y});
    at(hi, uv1);
    at({lo.x, hi.y}, {uv0.x, uv1.y});
}

// Cuts the box into a three by three grid. A border of 14 texels gives corners of 7 units, but
// only 5 in a box 10 units high.
void UiRenderer::slicedQuad(const Mapping& m, glm::vec2 lo, glm::vec2 hi, const Sprite& s, glm::vec4 colour) {
    // Corners in canvas units are half the sprite's texel border, never more than half the box.
    const float corner = std::min({s.border * 0.5f, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    // Borders are in texels and must be divided by the atlas's side, not the sprite's size, to
    // become texture coordinates.
    const float uvBorder = s.border / float(UiAtlas::kSide);
    const float xs[4] = {lo.x, lo.x + corner, hi.x - corner, hi.x};
    const float ys[4] = {lo.y, lo.y + corner, hi.y - corner, hi.y};
    const glm::vec2 u0 = s.region.uvMin, u1 = s.region.uvMax;
    const float us[4] = {u0.x, u0.x + uvBorder, u1.x - uvBorder, u1.x};
    const float vs[4] = {u0.y, u0.y + uvBorder, u1.y - uvBorder, u1.y};
    // Cells without width or height are skipped: in that 10 unit box the corners meet and the
    // middle row vanishes.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                quad(m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, colour);
}

// Draws the queued quads and returns the number of calls, 0 or 1. An empty queue returns before
// any GL state is touched.
int UiRenderer::flush(bool depthTested) {
    if (vertices_.empty()) return 0;
    const std::size_t quads = vertices_.size() / 4;
    // The index pattern is the same for any quads, so the buffer is rebuilt only when a batch
    // outgrows it; smaller batches use its first part. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (quads * 6 > indexCapacity_) {
        indices_.clear();
        for (std::uint32_t q = 0; q < quads; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(q * 4 + k);
        indexCapacity_ = indices_.size();
        // The index buffer is reached through the vertex array, so this must be bound before the
        // data is loaded.
        gl.BindVertexArray(vao_);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                      GL_STATIC_DRAW);
    }
    // Glyphs and sprites added while the quads were queued are so far only in the atlas's CPU
    // copy; they must reach the texture before the draw.
    atlas_->upload();
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    program_->use();
    gl.Uniform1i(program_->uniform("uAtlas"), 0);
    atlas_->texture().bind(0);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: half-transparent over an
    // empty target leaves 0.5, where the colour factors would leave 0.25.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads are tested against the scene's depth but write none, so overlapping quads of one board
    // do not hide each other.
    gl.DepthMask(GL_FALSE);
    if (depthTested) gl.Enable(GL_DEPTH_TEST);
    else gl.Disable(GL_DEPTH_TEST);
    gl.DrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
    gl.BindVertexArray(0);
    // Depth writing is restored for later passes and depth clears; blending stays on and culling
    // off.
    gl.DepthMask(GL_TRUE);
    vertices_.clear();
    return 1;
}

}  // namespace kf
