/*
 * Builds drawn objects from built-in shapes: addMeshPart creates and places a child, then passes
 * it to paintMesh, which adds the renderer and fills in its material.
 */
#include "content/MeshParts.h"

#include "platform/core/Object.h"

namespace keepfall {

kf::MeshRenderer& paintMesh(kf::Object& o, kf::MeshRenderer::Shape shape, const glm::vec4& colour,
                            const std::string& texture) {
    auto& mesh = o.add<kf::MeshRenderer>();
    mesh.shape = shape;
    mesh.material().colour = colour;
    mesh.material().texture = texture;
    return mesh;
}

kf::Object& addMeshPart(kf::Object& parent, const std::string& name, kf::MeshRenderer::Shape shape,
                        const glm::vec3& position, const glm::vec3& scale, const glm::vec4& colour,
                        const std::string& texture, const glm::vec3& euler) {
    kf::Object& o = parent.createChild(name);
    // Position, scale and turn are relative to the parent, so the part follows when the parent
    // moves.
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    o.transform().setLocalEulerAngles(euler);
    paintMesh(o, shape, colour, texture);
    return o;
}

}  // namespace keepfall
