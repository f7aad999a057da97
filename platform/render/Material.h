#pragma once
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace kf {

// How a mesh's surface looks: a colour (alpha below 1 draws it blended), an
// optional named texture with tiling, and texture offsets by property name,
// which scroll textures (water, conveyor tracks).
struct Material {
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kBumpMap = "_BumpMap";

    glm::vec4 colour{1.0f};
    std::string texture;  // empty: the colour alone
    glm::vec2 textureScale{1.0f};
    bool transparent() const { return colour.a < 1.0f; }

    glm::vec2 textureOffset(std::string_view property = kMainTexture) const;
    void setTextureOffset(std::string_view property, glm::vec2 offset);
    void setTextureOffset(glm::vec2 offset) { setTextureOffset(kMainTexture, offset); }

private:
    std::map<std::string, glm::vec2, std::less<>> offsets_;
};

}  // namespace kf
