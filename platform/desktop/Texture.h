#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/desktop/GlApi.h"

namespace kf {

// An RGBA8 texture. Repeating textures wrap (scrolling materials); others clamp.
class Texture {
public:
    Texture(glm::ivec2 size, const std::uint8_t* rgba, bool repeat, bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces a rectangle of texels (the glyph atlas grows into its texture).
    void update(glm::ivec2 origin, glm::ivec2 size, const std::uint8_t* rgba);
    void bind(int unit) const;
    glm::ivec2 size() const { return size_; }

private:
    GLuint id_ = 0;
    glm::ivec2 size_;
};

}  // namespace kf
