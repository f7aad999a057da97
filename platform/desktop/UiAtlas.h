#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/ShelfPacker.h"

namespace kf {

class Texture;

// A rectangle of the atlas in texture coordinates (0..1).
struct AtlasRegion {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::ivec2 size{0};
};

// One RGBA texture holding every glyph and sprite of the interface, so that
// a whole canvas draws in one call. Pixels are kept on the CPU too; changed
// rows go to the GPU before the next draw.
class UiAtlas {
public:
    static constexpr int kSide = 2048;
    UiAtlas();
    ~UiAtlas();

    // Copies an image in (rows bottom first); nothing when the atlas is full.
    std::optional<AtlasRegion> add(glm::ivec2 size, const std::uint8_t* rgba);
    // A white texel region: plain colour quads sample it.
    const AtlasRegion& white() const { return white_; }
    // Empties the atlas (when glyphs of many sizes filled it); every region handed out is void.
    void reset();
    // Bumped by reset(): caches keyed on regions compare it.
    int generation() const { return generation_; }

    void upload();
    const Texture& texture() const { return *texture_; }

private:
    ShelfPacker packer_{kSide};
    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<Texture> texture_;
    int dirtyMin_ = kSide, dirtyMax_ = 0;  // rows to upload
    AtlasRegion white_;
    int generation_ = 0;
};

}  // namespace kf
