#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/PixelImage.h"

namespace kf {

// The game's pictures, painted at start-up instead of loaded: the game ships
// no image files. Names are those content gives materials and images.

// Material textures, tiling seamlessly: "grass", "dirt", "sand", "stone",
// "brick", "wood", "roof", "water", "metal", "cloth"; and "particle", the soft
// disc particle bursts are drawn with.
std::optional<PixelImage> paintTexture(std::string_view name);
std::vector<std::string> textureNames();

// Interface sprites: "rounded" and "panel" (rounded boxes that stretch),
// "circle", "ring", "bar", "knob", "check", "arrow-down", "coin", "bomb",
// "heart", "sword", "gem", "flag", "minimap-frame"; unit pictures
// "unit-soldier", "unit-tank", "unit-archer", "unit-caster", "unit-skeleton",
// "unit-knight" and one per campaign unit type by its name ("militia",
// "swordsman", ... "siege tank"); mouse cursors "cursor" and "cursor select"
// (also "cursor-select"). spriteNames() lists them all.
std::optional<PixelImage> paintSprite(std::string_view name);
std::vector<std::string> spriteNames();

}  // namespace kf
