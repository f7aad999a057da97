/*
 * Advances an offset by rate times frame time and writes it to the material's textures.
 */
#include "frontend/behaviours/ScrollingUVs.h"

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

void ScrollingUVs::lateUpdate() {
    uvOffset += uvAnimationRate * deltaTime();
    auto* renderer = object().get<kf::MeshRenderer>();
    // A negative index would become a huge one in the cast to std::size_t.
    if (!renderer || !renderer->enabled() || materialIndex < 0) return;
    kf::Material* material = renderer->materialAt(std::size_t(materialIndex));
    if (!material) return;
    material->setTextureOffset(textureName, uvOffset);
    if (ScrollBump) material->setTextureOffset(bumpName, uvOffset);
}

}  // namespace keepfall
