#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace keepfall {

// Scrolls the texture offsets of one material of its object's renderer at a
// steady rate (water, moving tracks), after every frame's updates. The offset
// keeps growing while the renderer is hidden.
class ScrollingUVs : public kf::ComponentOf<ScrollingUVs> {
public:
    int materialIndex = 0;
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName{kf::Material::kMainTexture};
    bool ScrollBump = true;
    std::string bumpName{kf::Material::kBumpMap};
    glm::vec2 uvOffset{0.0f};

    void lateUpdate() override;
};

}  // namespace keepfall
