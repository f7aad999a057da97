#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"

namespace kf {
class Object;
}

namespace keepfall {

// A colour from 0..255 channels, opaque.
constexpr glm::vec4 rgb(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f}; }

// Gives an object a built-in shape in a colour (optionally textured).
kf::MeshRenderer& paintMesh(kf::Object& o, kf::MeshRenderer::Shape shape, const glm::vec4& colour,
                            const std::string& texture = {});

// One drawn piece of a built-up scene object: a child of `parent` with a
// built-in shape, placed, sized and coloured (optionally textured and turned).
kf::Object& addMeshPart(kf::Object& parent, const std::string& name, kf::MeshRenderer::Shape shape,
                        const glm::vec3& position, const glm::vec3& scale, const glm::vec4& colour,
                        const std::string& texture = {}, const glm::vec3& euler = glm::vec3(0.0f));

}  // namespace keepfall
