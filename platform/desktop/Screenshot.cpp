/*
 * Copies the window's back buffer into memory and encodes such a copy as a PNG. Both functions
 * share one layout: tightly packed rows of size.x * 4 bytes, with the lowest row first.
 */
#include "platform/desktop/Screenshot.h"

#include <cstring>

#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include "platform/desktop/GlApi.h"

namespace kf {

std::vector<std::uint8_t> readFramePixels(glm::ivec2 size) {
    std::vector<std::uint8_t> pixels(std::size_t(size.x) * size.y * 4);
    // Framebuffer 0 is the window itself. Without this, the copy would come from whichever
    // framebuffer was last bound for reading.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window has no use for alpha; a PNG viewer would show it as holes.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool writePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& bottomUpRgba) {
    const std::size_t row = std::size_t(size.x) * 4;
    std::vector<std::uint8_t> topDown(bottomUpRgba.size());
    // PNG rows run from the top, so row 0 of the output takes row size.y - 1 of the input.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(topDown.data() + std::size_t(y) * row, bottomUpRgba.data() + std::size_t(size.y - 1 - y) * row, row);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, topDown.data(), int(row))) {
        spdlog::error("screenshot could not be written to {}", path);
        return false;
    }
    spdlog::info("screenshot written to {} ({}x{})", path, size.x, size.y);
    return true;
}

}  // namespace kf
