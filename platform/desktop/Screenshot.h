#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

// Reads the frame just drawn (before the swap), bottom row first as GL gives it.
std::vector<std::uint8_t> readFramePixels(glm::ivec2 size);

// Writes RGBA pixels given bottom row first as a PNG, top row first. False
// (and the reason logged) when the file cannot be written.
bool writePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& bottomUpRgba);

}  // namespace kf
