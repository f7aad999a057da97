/*
 * Looks up and stores texture offsets by property name.
 */
#include "platform/render/Material.h"

namespace kf {

glm::vec2 Material::textureOffset(std::string_view property) const {
    auto it = offsets_.find(property);
    // An unset property reads as zero without being inserted, keeping this lookup const.
    return it == offsets_.end() ? glm::vec2(0.0f) : it->second;
}

void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
    auto it = offsets_.find(property);
    if (it == offsets_.end()) offsets_.emplace(std::string(property), offset);
    else it->second = offset;
}

}  // namespace kf
