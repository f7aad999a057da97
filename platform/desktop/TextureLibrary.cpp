/*
 * Hands out one repeating texture per index, painted at the first request and owned here, so
 * returned pointers stay valid for the library's lifetime.
 */
#include "platform/desktop/TextureLibrary.h"

#include <spdlog/spdlog.h>

#include "platform/desktop/ProceduralArt.h"
#include "platform/desktop/Texture.h"

namespace kf {

TextureLibrary::TextureLibrary() = default;
TextureLibrary::~TextureLibrary() = default;

const Texture* TextureLibrary::get(int index, const std::vector<std::string>& names) {
    if (index < 0 || index >= int(names.size())) return nullptr;
    if (index >= int(textures_.size())) {
        textures_.resize(std::size_t(index) + 1);
        tried_.resize(std::size_t(index) + 1, false);
    }
    // The mark is set before painting, so a failed name warns once and its slot stays null; the
    // index, not the name, decides what counts as a repeat.
    if (!tried_[std::size_t(index)]) {
        tried_[std::size_t(index)] = true;
        if (auto image = paintTexture(names[std::size_t(index)]))
            textures_[std::size_t(index)] = std::make_unique<Texture>(image->size, image->rgba.data(), true);
        else
            spdlog::warn("no texture is painted under the name \"{}\"; drawn in its colour alone", names[std::size_t(index)]);
    }
    return textures_[std::size_t(index)].get();
}

}  // namespace kf
