/*
 * Holds one RGBA texture from creation to deletion, with partial uploads through update(). The
 * constructor and update() bind it on whichever unit is active and leave it there, replacing that
 * unit's 2D binding; bind() picks the unit first.
 */
#include "platform/desktop/Texture.h"

namespace kf {

Texture::Texture(glm::ivec2 size, const std::uint8_t* rgba, bool repeat, bool smooth) : size_(size) {
    gl.GenTextures(1, &id_);
    gl.BindTexture(GL_TEXTURE_2D, id_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    // With null rgba the storage is only allocated and its contents are undefined, so there is
    // nothing to build mipmaps from.
    if (repeat && rgba) {
        // Ground-like textures are seen at a slant: mipmaps keep them calm.
        gl.GenerateMipmap(GL_TEXTURE_2D);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, and a texture without them would be
        // incomplete, so this has to be set.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    }
}

Texture::~Texture() { gl.DeleteTextures(1, &id_); }

void Texture::update(glm::ivec2 origin, glm::ivec2 size, const std::uint8_t* rgba) {
    gl.BindTexture(GL_TEXTURE_2D, id_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Texture::bind(int unit) const {
    gl.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    gl.BindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace kf
