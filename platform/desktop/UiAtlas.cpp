/*
 * Packs images into a CPU copy of the atlas and sends only the changed band of rows to the GPU.
 * add() copies pixels and widens the band, and upload() must run before drawing to send it;
 * reset() starts the packing over and makes the white block again.
 */
#include "platform/desktop/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop/Texture.h"

namespace kf {

UiAtlas::UiAtlas()
    : pixels_(std::size_t(kSide) * kSide * 4, 0),
      texture_(std::make_unique<Texture>(glm::ivec2(kSide), pixels_.data(), false)) {
    reset();
}

UiAtlas::~UiAtlas() = default;

void UiAtlas::reset() {
    packer_.clear();
    ++generation_;
    const std::vector<std::uint8_t> w(4 * 4 * 4, 255);
    // A 4x4 block sampled at its centre, so filtering never reaches a neighbour.
    const AtlasRegion block = *add({4, 4}, w.data());
    // Both corners collapse to the block's centre: a block spanning texels 0 to 4 gives 2/2048.
    white_.uvMin = white_.uvMax = (block.uvMin + block.uvMax) * 0.5f;
    white_.size = {1, 1};
}

std::optional<AtlasRegion> UiAtlas::add(glm::ivec2 size, const std::uint8_t* rgba) {
    const auto at = packer_.place(size);
    if (!at) return std::nullopt;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&pixels_[(std::size_t(at->y + y) * kSide + at->x) * 4], rgba + std::size_t(y) * size.x * 4,
                    std::size_t(size.x) * 4);
    dirtyMin_ = std::min(dirtyMin_, at->y);
    dirtyMax_ = std::max(dirtyMax_, at->y + size.y);
    const glm::vec2 side(kSide);
    return AtlasRegion{glm::vec2(*at) / side, glm::vec2(*at + size) / side, size};
}

void UiAtlas::upload() {
    if (dirtyMax_ <= dirtyMin_) return;
    texture_->update({0, dirtyMin_}, {kSide, dirtyMax_ - dirtyMin_}, &pixels_[std::size_t(dirtyMin_) * kSide * 4]);
    // An inverted range means nothing is waiting.
    dirtyMin_ = kSide;
    dirtyMax_ = 0;
}

}  // namespace kf
