#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/TextLayout.h"
#include "platform/ui/Rect.h"

namespace kf {

class Camera;
class Engine;
class GlyphCache;
class Overlay;
class ShaderProgram;
class SpriteSheet;
struct Sprite;
class UiAtlas;
namespace ui {
struct DrawItem;
class Image;
class Text;
}  // namespace ui

// Draws the interface over the 3D view: world-space canvases (health bars,
// turned to face the main camera), then screen-space canvases in their draw
// order, then the immediate-mode overlay. Every quad samples one atlas, so
// each of the two layers is a single draw call.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();

    // Returns the number of draw calls made.
    int render(Engine& engine, glm::ivec2 size, const Camera* mainCamera);

private:
    struct Vertex {
        glm::vec3 position;  // clip space
        glm::vec2 uv;
        glm::vec4 colour;
    };
    // Where an element's canvas units land: on the screen or on a board in the world.
    struct Mapping {
        glm::mat4 toClip{1.0f};  // canvas units to clip space
        float pixelsPerUnit = 1.0f;
        bool snap = false;  // screen canvases put texts on whole pixels
    };
    struct CachedText {
        std::string text;
        FontFace face;
        int pixelSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false;
        glm::vec2 box{0.0f}, align{0.0f};
        float lineSpacing = 1.0f;
        int generation = -1;  // the glyph cache's epoch it was laid out in
        std::uint64_t usedFrame = 0;
        std::u32string codepoints;
        LaidOutText layout;
    };

    Mapping mappingFor(const ui::DrawItem& item, glm::ivec2 size, const Camera* camera) const;
    void drawItem(const ui::DrawItem& item, const Mapping& m);
    void drawImage(const ui::Image& image, const ui::Rect& rect, const Mapping& m, glm::vec4 colour, glm::vec2 shift);
    void drawText(const ui::Text& text, const ui::Rect& rect, const Mapping& m, glm::vec4 colour, glm::vec2 shift);
    void drawOverlay(const Overlay& overlay, glm::ivec2 size);
    const LaidOutText& layout(const ui::Text& text, glm::vec2 box, float pixelsPerUnit);
    void quad(const Mapping& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour);
    void slicedQuad(const Mapping& m, glm::vec2 min, glm::vec2 max, const Sprite& sprite, glm::vec4 colour);
    int flush(bool depthTested);

    std::unique_ptr<UiAtlas> atlas_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<SpriteSheet> sprites_;
    std::unique_ptr<ShaderProgram> program_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    std::size_t indexCapacity_ = 0;
    std::unordered_map<const ui::Text*, CachedText> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace kf
