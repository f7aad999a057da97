#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace kf {

// Draws one of the built-in shapes at its object's transform. Each shape is
// one unit across, centred on the object (the plane: 10 by 10 units in the
// object's XZ plane, facing +Y; the cylinder, capsule and cone: along Y, two
// units tall), and the transform's scale sizes it.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    enum class Shape { Box, Sphere, Cylinder, Capsule, Plane, Cone };

    Shape shape = Shape::Box;
    // Usually one; a few objects carry more, drawn over each other in order.
    std::vector<Material> materials{Material{}};
    bool castShadows = true;
    bool receiveShadows = true;
    bool visible = true;

    Material& material() { return materials.front(); }
    const Material& material() const { return materials.front(); }
    Material* materialAt(std::size_t index) { return index < materials.size() ? &materials[index] : nullptr; }

    // What the renderer checks: visible, enabled and its object active.
    bool drawn() const { return visible && activeAndEnabled(); }
};

}  // namespace kf
